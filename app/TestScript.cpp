/*
 * Runs the end-to-end test script. startTestScript reads every line up front into a shared Script
 * and schedules runFrom on the event loop. runFrom walks the lines with its own cursor until it
 * reaches a wait, which schedules it again on a timer, or an exit. The deck commands reach the
 * decks only through their ports, looked up again on each use from the window set copied into
 * gWindows.
 */
#include "app/TestScript.h"

#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "deck/frmPlayer.h"
#include "foundation/modTrackData.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"

namespace {

// Shared by every pending timer callback, so the cursor next survives across waits; each lambda
// holds the shared_ptr, which keeps the script alive until its last continuation has run.
struct Script {
    std::vector<std::string> lines;
    std::size_t next = 0;
};

ProgramWindows gWindows;

ProgramWindows& windows() {
    return gWindows;
}

// Only 1 and 2 name decks; any other number, or a deck left out of the window set, gives null, and
// the callers then skip the command.
DeckPort* deck(int n) {
    frmPlayer* d = n == 1 ? windows().deck1 : n == 2 ? windows().deck2 : nullptr;
    return d ? &d->port() : nullptr;
}

// The playlist's Path column, one row a line.
void writeRows(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    tk::ListView& lv = windows().main->lvFiles;
    for (int i = 1; i <= lv.ItemCount(); ++i) out << lv.Item(i).SubItems(5) << '\n';
}

// Looks every 20 ms, while the script and the program go on, for the deck that holds the track
// with its trigger armed (the load arms it from the stored cue-out point, late in the load); once
// one does, its "Enable Cue Out Trigger" is unticked, and the watch ends.
void untickWhenLoaded(const std::string& path) {
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [watch, path] {
        for (int n : {1, 2}) {
            DeckPort* d = deck(n);
            if (d == nullptr || d->trackPath() != path || !d->cueOutTriggerTicked()) continue;
            d->untickCueOutTrigger();
            watch->stop();
            watch->deleteLater();
            return;
        }
    });
    watch->start(20);
}

void runFrom(const std::shared_ptr<Script>& s) {
    while (s->next < s->lines.size()) {
        // The cursor moves before the command runs, so a wait resumes at the line after it instead
        // of repeating itself.
        std::istringstream in(s->lines[s->next++]);
        std::string op;
        in >> op;
        if (op == "wait") {
            int ms = 0;
            // A wait without a readable number is skipped at once, with no delay.
            if (in >> ms) {
                QTimer::singleShot(ms, [s] { runFrom(s); });
                return;
            }
            continue;
        }
        if (op == "rows") {
            std::string path;
            std::getline(in >> std::ws, path);
            if (!path.empty() && windows().main) writeRows(path);
            continue;
        }
        if (op == "automix") {
            if (windows().mixer) windows().mixer->chkAutoMix.setValue(1);
            continue;
        }
        if (op == "underruns") {
            std::string path;
            std::getline(in >> std::ws, path);
            std::ofstream out(path, std::ios::app);
            // One count per driver index of the Deck1Out engine, space separated, with one line
            // per call, so repeated calls build up a history in the file.
            for (int i = 0; i < snd::engine(snd::EngineId::Deck1Out).GetNumDrivers(); ++i)
                out << (i ? " " : "") << snd::deviceUnderruns(i);
            out << '\n';
            continue;
        }
        if (op == "trackdata") {
            // A stored record for the track: its first cue-out point, the rest 0.
            long cueOut = 0;
            std::string path;
            if (!(in >> cueOut)) continue;
            std::getline(in >> std::ws, path);
            TrackData rec;
            rec.fields.fill("0");
            rec.fields[TrackData::cueOutMs] = std::to_string(cueOut);
            if (!path.empty()) saveTrackData(path, rec);
            continue;
        }
        if (op == "untick") {
            std::string path;
            std::getline(in >> std::ws, path);
            if (!path.empty()) untickWhenLoaded(path);
            continue;
        }
        if (op == "touch") {  // an empty file: tells a script outside that the line was reached
            std::string path;
            std::getline(in >> std::ws, path);
            if (!path.empty()) std::ofstream(path, std::ios::binary);
            continue;
        }
        // Returns without scheduling anything, so no line after exit ever runs.
        if (op == "exit") {
            if (windows().main) windows().main->butExit_Click();
            return;
        }
        // Every remaining command takes a deck number first; an unknown word followed by a valid
        // deck number is read and then matches nothing in the chain below.
        int n = 0;
        if (!(in >> n) || deck(n) == nullptr) continue;
        if (op == "load") {
            std::string path;
            std::getline(in >> std::ws, path);
            if (!path.empty()) deck(n)->loadTrack(path);
        } else if (op == "pitch") {
            int v = 0;
            if (in >> v && v >= -100 && v <= 100) deck(n)->setPitch(v);
        } else if (op == "play") {
            deck(n)->playPause();
        } else if (op == "effects") {
            deck(n)->applyAllEffects();
        }
    }
}

}  // namespace

void startTestScript(const std::string& scriptPath, const ProgramWindows& windows) {
    // Copied, so the caller's struct need not outlive the script.
    gWindows = windows;
    auto s = std::make_shared<Script>();
    std::ifstream f(scriptPath);
    for (std::string line; std::getline(f, line);) s->lines.push_back(line);
    // A zero delay still waits for the event loop, so nothing runs before app.exec() starts it; a
    // file that cannot be opened leaves no lines, and the script then does nothing.
    QTimer::singleShot(0, [s] { runFrom(s); });
}
