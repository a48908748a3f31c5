#include "app/TestScript.h"

#include <QTimer>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "deck/frmPlayer.h"
#include "mainwindow/Windows.h"
#include "mainwindow/frmMain.h"
#include "mixer/frmMixer.h"
#include "platform/sound/Devices.h"
#include "platform/sound/Engines.h"
#include "platform/sound/SoundEngine.h"

namespace {

struct Script {
    std::vector<std::string> lines;
    std::size_t next = 0;
};

frmPlayer* deck(int n) {
    return n == 1 ? windows().player1 : n == 2 ? windows().player2 : nullptr;
}

// The playlist's Path column, one row a line.
void writeRows(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    tk::ListView& lv = windows().main->lvFiles;
    for (int i = 1; i <= lv.ItemCount(); ++i) out << lv.Item(i).SubItems(5) << '\n';
}

void runFrom(const std::shared_ptr<Script>& s) {
    while (s->next < s->lines.size()) {
        std::istringstream in(s->lines[s->next++]);
        std::string op;
        in >> op;
        if (op == "wait") {
            int ms = 0;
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
            for (int i = 0; i < snd::engine(snd::EngineId::Deck1Out).GetNumDrivers(); ++i)
                out << (i ? " " : "") << snd::deviceUnderruns(i);
            out << '\n';
            continue;
        }
        if (op == "touch") {  // an empty file: tells a script outside that the line was reached
            std::string path;
            std::getline(in >> std::ws, path);
            if (!path.empty()) std::ofstream(path, std::ios::binary);
            continue;
        }
        if (op == "exit") {
            if (windows().main) windows().main->butExit_Click();
            return;
        }
        int n = 0;
        if (!(in >> n) || deck(n) == nullptr) continue;
        if (op == "load") {
            std::string path;
            std::getline(in >> std::ws, path);
            if (!path.empty()) deck(n)->loadFile(path, true);
        } else if (op == "pitch") {
            int v = 0;
            if (in >> v && v >= -100 && v <= 100) deck(n)->sldPitch.setValue(v);
        } else if (op == "play") {
            deck(n)->playPause();
        } else if (op == "effects") {
            for (tk::CheckBox* box : {&deck(n)->chkApplyEQ, &deck(n)->chkApplyFlange, &deck(n)->chkApplyDelay,
                                      &deck(n)->chkApplyReverb})
                box->setValue(1);
        }
    }
}

}  // namespace

void startTestScript(const std::string& scriptPath) {
    auto s = std::make_shared<Script>();
    std::ifstream f(scriptPath);
    for (std::string line; std::getline(f, line);) s->lines.push_back(line);
    QTimer::singleShot(0, [s] { runFrom(s); });
}
