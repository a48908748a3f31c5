#pragma once
// Audio fixtures for the sound tests, written with libsndfile into a temporary folder, and a few
// measurements of rendered 16-bit stereo.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace soundtest {

struct ToneSpec {
    double seconds = 2.0;
    double hz = 1000.0;
    double amplitude = 0.5;  // of full scale
    int rate = 44100;
    int channels = 2;
    bool rightSilent = false;  // stereo: tone on the left only
    int clickAtMs = -1;        // one full-scale sample at this time (the tone is off then)
    int silentUntilMs = 0;     // the tone starts here; silence before
};

enum class Format { Wav, Ogg, Mp3 };

// A folder that is removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return (m_path / name).string(); }

  private:
    std::filesystem::path m_path;
};

// The 16-bit PCM WAV writer of the window tests: `frames` stereo frames at `rate` Hz, both sides
// sample(frame) limited to -1..1 and rounded to the nearest step. False when the file could not
// be made.
bool writeStereoWav16(const std::string& path, long frames, int rate,
                      const std::function<double(long)>& sample);

// Writes a tone (or silence with hz 0) and returns the path.
std::string writeTone(const std::string& path, const ToneSpec& spec, Format format = Format::Wav);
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

}  // namespace soundtest
