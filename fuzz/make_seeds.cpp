// Makes the seed corpora of the fuzz targets from valid files: short tones as WAV (mono and stereo,
// 16-bit and float), Ogg Vorbis and MP3 (also for a deck's load, with the byte that names them), a
// track-data file written by the store, playlist files of none, one and three rows, an mp3 with an
// ID3v1 tag and the starts of ID3v2 tags.
//   make_seeds <corpus folder>   (writes <folder>/<target>/seed-*)
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/AppPath.h"
#include "foundation/clsDes.h"
#include "foundation/modTrackData.h"
#include "platform/sound/SoundFixtures.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void put(const fs::path& dir, const std::string& name, const std::string& bytes) {
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

// A tone of `seconds`, written by libsndfile; its bytes.
std::string tone(const fs::path& tmp, int format, int channels, int rate, double seconds) {
    const fs::path p = tmp / "tone";
    const bool written =
        soundtest::writeSound(p.string(), {.sndfile = format, .rate = rate, .channels = channels},
                              std::lround(seconds * rate), [&](long i, float* s) {
                                  for (int c = 0; c < channels; ++c)
                                      s[c] = static_cast<float>(0.4 * std::sin(0.05 * i * (c + 1)));
                              });
    return written ? readAll(p) : std::string();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const fs::path out = argv[1];
    const fs::path tmp = fs::temp_directory_path() / "deckmora-seeds";
    fs::create_directories(tmp / "trackdata");

    struct Audio {
        const char* target;
        const char* name;
        int format, channels, rate;
        double seconds;
    };
    const Audio audio[] = {
        {"stream_wav", "stereo16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 44100, 0.2},
        {"stream_wav", "mono8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 1, 22050, 0.2},
        {"stream_wav", "float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 0.1},
        {"stream_wav", "wavex24", SF_FORMAT_WAVEX | SF_FORMAT_PCM_24, 2, 44100, 0.1},
        {"stream_ogg", "stereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 0.5},
        {"stream_ogg", "mono", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 22050, 0.5},
        {"stream_mp3", "stereo", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 2, 44100, 0.5},
        {"stream_mp3", "mono", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 1, 22050, 0.5},
    };
    std::string mp3;
    for (const Audio& a : audio) {
        std::string bytes = tone(tmp, a.format, a.channels, a.rate, a.seconds);
        if (std::string(a.target) == "stream_mp3" && mp3.empty()) mp3 = bytes;
        put(out / a.target, std::string("seed-") + a.name, bytes);
    }

    // MPEG-1 Layer II, 128 kbit/s stereo: silent frames (every bit allocation zero).
    put(out / "stream_mp3", "seed-layer2", readAll(soundtest::writeSilentMp2((tmp / "layer2").string(), 12)));

    // A deck loads any of them: the last byte chooses the name (0 .wav, 1 .mp3, 2 .ogg).
    for (const Audio& a : audio) {
        const std::string target = a.target;
        const char choice = target == "stream_wav" ? 0 : target == "stream_mp3" ? 1 : 2;
        put(out / "deck_load", std::string("seed-") + (target.c_str() + 7) + "-" + a.name,
            tone(tmp, a.format, a.channels, a.rate, a.seconds) + std::string(1, choice));
    }

    // The bytes after "ID3" at the start of an mp3: version 3, no flags, the 7-bit size, a title
    // frame; and version 4 with a padded body.
    const std::string title =
        std::string("TIT2") + std::string("\0\0\0\x06\0\0", 6) + std::string("\0Title", 6);
    const auto syncsafe = [](size_t n) {
        return std::string{static_cast<char>((n >> 21) & 0x7F), static_cast<char>((n >> 14) & 0x7F),
                           static_cast<char>((n >> 7) & 0x7F), static_cast<char>(n & 0x7F)};
    };
    put(out / "id3v2", "seed-v3", std::string("\x03\0\0", 3) + syncsafe(title.size()) + title);
    put(out / "id3v2", "seed-v4-padded",
        std::string("\x04\0\0", 3) + syncsafe(title.size() + 64) + title + std::string(64, '\0'));

    // The ID3v1 reader sees the end of an mp3 file.
    std::string tag = "TAG" + std::string("Title") + std::string(25, '\0') + "Artist" + std::string(24, ' ') +
                      "Album" + std::string(25, '\0') + "1999" + "Comment" + std::string(23, '\0') + "\x11";
    put(out / "id3", "seed-tagged", mp3.substr(0, 600) + tag);
    put(out / "id3", "seed-short", tag.substr(0, 100));

    // The track-data store writes a record for a track; the first byte selects "the file itself".
    setAppPath(tmp.string());
    const fs::path track = tmp / "track.mp3";
    std::ofstream(track, std::ios::binary) << mp3;
    TrackData rec;
    for (size_t i = 0; i < TrackData::kFieldCount; ++i) rec.fields[i] = std::to_string(i * 250);
    rec.fields[TrackData::savedBPM] = "128.25";
    rec.fields[TrackData::applyEQ] = "1";
    rec.fields[TrackData::lockBPM] = "0";
    saveTrackData(track.string(), rec);
    if (auto file = trackDataFilePath(track.string())) {
        const std::string bytes = readAll(*file);
        put(out / "trackdata", "seed-file", "\x01" + bytes);
        put(out / "envelope", "seed-open", "\x01" + bytes);
    }
    put(out / "trackdata", "seed-text",
        std::string("\x00", 1) + "0|1|2|3|4|5|6|7|8|9|0|0|0|0|0|0|0|0|0|0|120.5|0|0|0|0|0|0|0|0|0|0|0|1|0");
    put(out / "envelope", "seed-text", std::string("\x00", 1) + "/home/dj/music/a.mp3|");

    // Playlist files as the program saves them.
    clsDes des;
    const char* lists[] = {"", "/m/a.mp3|", "/home/dj/Music/One.mp3|/home/dj/Music/Two.ogg|/x/Three.wav|"};
    int n = 0;
    for (const char* text : lists)
        put(out / "playlist", "seed-" + std::to_string(n++), des.EncryptString(text) + "\r\n");

    fs::remove_all(tmp);
    return 0;
}
