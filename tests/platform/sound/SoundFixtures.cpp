/*
 * Writes test sound files through libsndfile and measures rendered sound. writeTone turns a
 * ToneShape into per-frame values with toneValue, picks a container and sample type from Format,
 * and gives writeSound a per-frame callback that fills 4096-frame blocks written one after
 * another. The measuring helpers take a device's interleaved 16-bit stereo, split out one side as
 * floats with side, and give its peak, RMS, first loud sample, pitch from upward zero crossings,
 * or level at one frequency. TempDir makes a unique directory under the system temp path and
 * deletes it with its contents when destroyed.
 */
#include "platform/sound/SoundFixtures.h"

#include <sndfile.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numbers>
#include <random>
#include <stdexcept>

namespace soundtest {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "deckmora-sound-XXXXXX").string();
    // mkdtemp rewrites the XXXXXX in place, so it needs the string's own writable buffer; failure
    // throws.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing; a failed removal is ignored.
    std::filesystem::remove_all(m_path, ec);
}

namespace {

constexpr long kBlockFrames = 4096;

// These overloads pick libsndfile's float or short writer from the Sample type, so writeBlocks
// serves both callback kinds.
sf_count_t writeFrames(SNDFILE* sf, const float* samples, sf_count_t frames) {
    return sf_writef_float(sf, samples, frames);
}
sf_count_t writeFrames(SNDFILE* sf, const int16_t* samples, sf_count_t frames) {
    return sf_writef_short(sf, samples, frames);
}

// Returns false only when sf_open fails. The callback fills one frame's channels at the given
// pointer; 10000 frames, for example, go out as blocks of 4096, 4096 and 1808.
template <class Sample>
bool writeBlocks(const std::string& path, const SoundFormat& format, long frames,
                 const std::function<void(long, Sample*)>& frame) {
    SF_INFO info{};
    info.samplerate = format.rate;
    info.channels = format.channels;
    info.format = format.sndfile;
    SNDFILE* sf = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!sf) return false;
    // Constant bit rate with compression level 0.0, the least compression libsndfile's scale
    // allows.
    if (format.mp3At320) {
        int mode = SF_BITRATE_MODE_CONSTANT;
        sf_command(sf, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        double level = 0.0;
        sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    const auto channels = static_cast<size_t>(format.channels);
    std::vector<Sample> block(kBlockFrames * channels);
    for (long done = 0; done < frames;) {
        const long n = std::min(kBlockFrames, frames - done);
        for (long i = 0; i < n; ++i) frame(done + i, &block[static_cast<size_t>(i) * channels]);
        writeFrames(sf, block.data(), n);
        done += n;
    }
    sf_close(sf);
    return true;
}

// The tone's value at `frame` on channel `c`, before it becomes a sample.
double toneValue(const ToneShape& tone, long frame, int c) {
    // 64-bit arithmetic keeps ms × rate from overflowing; 500 ms at 44100 Hz gives frame 22050,
    // and -1 means no click.
    const long click =
        tone.clickAtMs < 0 ? -1 : static_cast<long>(int64_t{tone.clickAtMs} * tone.rate / 1000);
    const long toneFrom = static_cast<long>(int64_t{tone.silentUntilMs} * tone.rate / 1000);
    double v =
        tone.hz > 0 ? tone.amplitude * std::sin(2 * std::numbers::pi * tone.hz * frame / tone.rate) : 0.0;
    // A click replaces the whole tone: only that frame is 0.99 and every other frame is 0.
    if (click >= 0) v = (frame == click) ? 0.99 : 0.0;
    if (frame < toneFrom) v = 0.0;
    return (c == 1 && tone.rightSilent) ? 0.0 : v;
}

int16_t nearestStep(double v) {
    // Clamped to ±1 and rounded to nearest: 0.5 gives 16383.5, which rounds to 16384, and -1 gives
    // -32767, never -32768.
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767));
}

}  // namespace

bool writeSound(const std::string& path, const SoundFormat& format, long frames, const FloatFrame& frame) {
    return writeBlocks(path, format, frames, frame);
}

bool writeSound(const std::string& path, const SoundFormat& format, long frames, const StepFrame& frame) {
    return writeBlocks(path, format, frames, frame);
}

std::string writeTone(const std::string& path, const ToneShape& tone, Format format) {
    SoundFormat layout{.rate = tone.rate, .channels = tone.channels};
    switch (format) {
        case Format::Wav:
            layout.sndfile = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
            break;
        case Format::WavFloat:
            layout.sndfile = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
            break;
        case Format::Ogg:
            layout.sndfile = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
            break;
        case Format::Mp3:
            layout.sndfile = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
            break;
    }
    // 1.25 s at 44100 Hz gives 55125 frames.
    const long frames = std::lround(tone.seconds * tone.rate);
    bool written = false;
    // Only 16-bit WAV with Nearest rounding is converted here; every other case writes floats and
    // leaves the conversion to libsndfile.
    if (format == Format::Wav && tone.rounding == Rounding::Nearest) {
        written = writeSound(path, layout, frames, [&](long f, int16_t* s) {
            for (int c = 0; c < tone.channels; ++c) s[c] = nearestStep(toneValue(tone, f, c));
        });
    } else {
        written = writeSound(path, layout, frames, [&](long f, float* s) {
            for (int c = 0; c < tone.channels; ++c) s[c] = static_cast<float>(toneValue(tone, f, c));
        });
    }
    // sf_strerror(nullptr) reports libsndfile's most recent error, as no handle is open.
    if (!written) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
    return path;
}

bool writeStereoWav16(const std::string& path, long frames, int rate,
                      const std::function<double(long)>& sample) {
    return writeSound(path, {.rate = rate}, frames,
                      [&](long f, int16_t* s) { s[0] = s[1] = nearestStep(sample(f)); });
}

std::string writeSilentMp2(const std::string& path, int mpegFrames) {
    // 128 kbit/s, 44.1 kHz, stereo, no CRC; every bit allocation zero decodes as silence.
    std::string frame(417, '\0');
    frame[0] = '\xFF';
    frame[1] = '\xFD';
    frame[2] = '\x80';
    std::ofstream out(path, std::ios::binary);
    for (int i = 0; i < mpegFrames; ++i) out << frame;
    return path;
}

std::string writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// A single-bin Fourier sum at hz. Without a window, 2|X|/n gives a sine's amplitude over whole
// cycles. With the Hann window, dividing by the weights' sum restores the amplitude and cuts
// leakage when the stretch ends mid-cycle.
double toneLevel(const std::vector<double>& x, double hz, Window window, double rate) {
    const std::size_t n = x.size();
    double re = 0, im = 0;
    if (window == Window::None) {
        if (n == 0) return 0;
        const double w = 2 * std::numbers::pi * hz / rate;
        for (std::size_t i = 0; i < n; ++i) {
            re += x[i] * std::cos(w * static_cast<double>(i));
            im -= x[i] * std::sin(w * static_cast<double>(i));
        }
        return 2 * std::hypot(re, im) / static_cast<double>(n);
    }
    double wsum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(n - 1));
        const double ph = 2 * M_PI * hz * double(i) / rate;
        re += w * x[i] * std::cos(ph);
        im += w * x[i] * std::sin(ph);
        wsum += w;
    }
    return 2 * std::hypot(re, im) / wsum;
}

int largestStep(const std::vector<int16_t>& stereo, int which) {
    int most = 0;
    // Starting at 2 + which and stepping by 2 compares each frame of one side with that side's
    // previous frame.
    for (size_t i = 2 + static_cast<size_t>(which); i < stereo.size(); i += 2)
        most = std::max(most, std::abs(static_cast<int>(stereo[i]) - static_cast<int>(stereo[i - 2])));
    return most;
}

std::vector<float> side(const std::vector<int16_t>& stereo, int which) {
    std::vector<float> out(stereo.size() / 2);
    // Dividing by 32768 maps -32768 to exactly -1.0 and 32767 to about 0.99997.
    for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<float>(stereo[2 * i + which]) / 32768.0f;
    return out;
}

double zeroCrossingHz(const std::vector<float>& x, int rate) {
    double first = -1, last = -1;
    int count = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (x[i - 1] < 0 && x[i] >= 0) {
            // Each upward crossing is placed by linear interpolation: -0.2 then 0.2 gives t = i -
            // 1 + 0.5.
            double t = (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0) first = t;
            last = t;
            ++count;
        }
    }
    if (count < 2) return 0;
    // count - 1 whole cycles lie between the first and last crossings; fewer than two crossings
    // gives 0.
    return (count - 1) * rate / (last - first);
}

double peak(const std::vector<float>& x) {
    double p = 0;
    for (float v : x) p = std::max(p, static_cast<double>(std::fabs(v)));
    return p;
}

double rms(const std::vector<float>& x) {
    // An empty signal gives 0 rather than dividing by zero.
    if (x.empty()) return 0;
    double s = 0;
    for (float v : x) s += static_cast<double>(v) * v;
    return std::sqrt(s / x.size());
}

// The test is strictly greater than the threshold; -1 means no sample passed it.
long firstAbove(const std::vector<float>& x, double threshold) {
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > threshold) return static_cast<long>(i);
    return -1;
}

}  // namespace soundtest
