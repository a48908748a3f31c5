#pragma once
// Audio fixtures for the sound tests, written with libsndfile into a temporary folder, and a few
// measurements of rendered 16-bit stereo.
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/sound/Decoder.h"

namespace soundtest {

// A sound file's layout: its container and sample format as libsndfile names them, its rate and
// its channels.
struct SoundFormat {
    int sndfile = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    int rate = 44100;
    int channels = 2;
    bool mp3At320 = false;  // MP3 at 320 kbit/s, constant (else libsndfile's variable default)
};

// The samples of one frame, one a channel, asked for frame 0, 1, 2 ... in turn: floats of -1..1
// that libsndfile converts to the file's sample format, or 16-bit steps written as they are.
using FloatFrame = std::function<void(long frame, float* samples)>;
using StepFrame = std::function<void(long frame, int16_t* samples)>;

// The one sound-file writer: `frames` frames in `format`. False when the file could not be made.
bool writeSound(const std::string& path, const SoundFormat& format, long frames, const FloatFrame& frame);
bool writeSound(const std::string& path, const SoundFormat& format, long frames, const StepFrame& frame);

// How a 16-bit WAV tone gets its steps: from float samples, rounded by libsndfile, or rounded to
// the nearest step here from the exact value (the window tests' tracks).
enum class Rounding { Library, Nearest };

struct ToneShape {
    double seconds = 2.0;
    double hz = 1000.0;
    double amplitude = 0.5;  // of full scale
    int rate = 44100;
    int channels = 2;
    bool rightSilent = false;               // stereo: tone on the left only
    int clickAtMs = -1;                     // one full-scale sample at this time (the tone is off then)
    int silentUntilMs = 0;                  // the tone starts here; silence before
    Rounding rounding = Rounding::Library;  // 16-bit WAV only
};

// The tone's file: 16-bit WAV, Ogg Vorbis, MP3 or 32-bit float WAV (the tests index tables by the
// first three).
enum class Format { Wav, Ogg, Mp3, WavFloat };

// A folder that is removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

// A 16-bit stereo WAV of `frames` frames at `rate` Hz, both sides sample(frame) limited to -1..1
// and rounded to the nearest step. False when the file could not be made.
bool writeStereoWav16(const std::string& path, long frames, int rate,
                      const std::function<double(long)>& sample);

// Writes a tone (or silence with hz 0) and returns the path; throws when the file could not be made.
std::string writeTone(const std::string& path, const ToneShape& tone, Format format = Format::Wav);
// An MPEG-1 Layer II file of `frames` silent MPEG frames (1152 samples each, 44.1 kHz stereo).
std::string writeSilentMp2(const std::string& path, int mpegFrames);
std::string writeBytes(const std::string& path, const std::string& bytes);

// The tone-level helper: the amplitude (0..1 of full scale) of the `hz` component of `x`, sampled
// at `rate`. Without a window for a steady tone over the whole stretch; with a Hann window for a
// stretch that starts or ends mid-tone.
enum class Window { None, Hann };
double toneLevel(const std::vector<double>& x, double hz, Window window = Window::None, double rate = 44100);

// Measurements on interleaved stereo; `side` 0 left, 1 right.
// The largest difference between neighbouring samples of one side, in 16-bit steps.
int largestStep(const std::vector<int16_t>& stereo, int which);
std::vector<float> side(const std::vector<int16_t>& stereo, int which);
double zeroCrossingHz(const std::vector<float>& x, int rate = 44100);
double peak(const std::vector<float>& x);
double rms(const std::vector<float>& x);
// First index whose magnitude exceeds `threshold`, or -1.
long firstAbove(const std::vector<float>& x, double threshold);

// For the scope of a test every MPEG file counts as long: it opens with its estimate and is walked
// in the background, and the walks wait until release(). The default comes back at the end.
class BackgroundMpegWalks {
  public:
    BackgroundMpegWalks() {
        snd::setMpegWalkInsideOpen(0);
        snd::holdMpegWalks(true);
    }
    ~BackgroundMpegWalks() {
        snd::holdMpegWalks(false);
        snd::setMpegWalkInsideOpen(snd::kMpegWalkInsideOpenBytes);
    }
    BackgroundMpegWalks(const BackgroundMpegWalks&) = delete;
    BackgroundMpegWalks& operator=(const BackgroundMpegWalks&) = delete;
    void release() { snd::holdMpegWalks(false); }
};

}  // namespace soundtest
