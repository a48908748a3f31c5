// The playlist file "playlist.dk" (the rows' paths, each followed by "|", in a DesEnvelope) and the
// track information columns: the length from the scan engine and the stored tempo.
#include <exception>

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/clsDes.h"
#include "foundation/modHelpers.h"
#include "foundation/modTrackData.h"
#include "mainwindow/frmMain.h"
#include "platform/sound/Engines.h"
#include "platform/toolkit/DoEvents.h"

namespace {

constexpr int kBPM = 3, kPath = 5, kTime = 6;
// 16-bit, mono, signed: the cheapest open that gives the length.
constexpr unsigned kModeLengthProbe = 0x130;
constexpr const char* kPlaylistFile = "playlist.dk";
// A playlist file that cannot be read is kept here before the next save replaces it.
constexpr const char* kDamagedCopy = "playlist.dk.damaged";

clsDes& playlistDes() {
    static clsDes cDes;
    return cDes;
}

// An envelope of an empty text: 12 header bytes padded to 16, then CR LF.
constexpr std::size_t kEmptyEnvelopeBytes = 18;

}  // namespace

void frmMain::saveFileList() {
    std::string text;
    for (int i = 1; i <= lvFiles.ItemCount(); ++i) text += lvFiles.Item(i).SubItems(kPath) + "|";
    const std::string cipher = playlistDes().EncryptString(text, kDataFileKey);
    writeFileAtomically(appFile(kPlaylistFile), cipher + "\r\n");
}

void frmMain::loadFileList() {
    lvFiles.Column(1).setText("Filename (loading... please wait)");
    tk::doEvents();
    try {
        const std::string file = appFile(kPlaylistFile);
        if (auto bytes = readFileBytes(file)) {
            const std::string content(bytes->begin(), bytes->end());
            const std::string text = playlistDes().DecryptString(content, kDataFileKey);
            // Every stored path ends in "|": anything else did not come out of the envelope whole.
            const bool damaged = text.empty() ? content.size() > kEmptyEnvelopeBytes : text.back() != '|';
            if (damaged) {
                writeFileAtomically(appFile(kDamagedCopy), content);
            } else {
                std::size_t from = 0;
                for (std::size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
                    addFileToList(text.substr(from, bar - from));
                loadSettingsInfo();
            }
        }
    } catch (const std::exception&) {
    }
    lvFiles.Column(1).setText("Filename");
}

void frmMain::loadSettingsInfo() {
    try {
        for (int i = 1; i <= lvFiles.ItemCount(); ++i) {
            tk::ListItem& row = lvFiles.Item(i);
            const std::string path = row.SubItems(kPath);
            const std::vector<std::string> record = loadTrackData(path);
            row.setSubItems(kTime, formatTime(getTrackLength(path)));
            if (record.size() > 6) row.setSubItems(kBPM, record[TrackData::savedBPM]);
        }
    } catch (const std::exception&) {
    }
}

float frmMain::getTrackLength(const std::string& cFilename) {
    snd::SoundEngine& scan = snd::engine(snd::EngineId::Scan);
    const int stream = scan.Stream_Open(cFilename, kModeLengthProbe, 0, 0);
    const int ms = scan.Stream_GetLengthMs(stream);
    scan.Stream_Close(stream);
    return static_cast<float>(ms) / 1000.0f;
}
