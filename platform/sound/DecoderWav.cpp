// RIFF WAVE through libsndfile, mono or stereo only. libsndfile limits the data to what the file
// really holds when a chunk claims more.
#include <sndfile.h>

#include "platform/sound/Decoder.h"

namespace snd {

namespace {

class WavDecoder final : public Decoder {
  public:
    WavDecoder(SNDFILE* sf, const SF_INFO& info) : m_sf(sf) {
        m_frames = info.frames;
        m_rate = info.samplerate;
        m_channels = info.channels;
        // Float data read from integer files comes out at -1..1: whatever the bytes, an integer
        // sample scaled by its full scale stays within it (the largest 32-bit one rounds to 1).
        // Only float files can hold more.
        sf_command(m_sf, SFC_SET_NORM_FLOAT, nullptr, SF_TRUE);
        const int subtype = info.format & SF_FORMAT_SUBMASK;
        m_withinFullScaleByFormat = subtype != SF_FORMAT_FLOAT && subtype != SF_FORMAT_DOUBLE;
    }
    ~WavDecoder() override { sf_close(m_sf); }
    long decode(float* out, long n) override {
        const sf_count_t got = sf_readf_float(m_sf, out, n);
        return got > 0 ? static_cast<long>(got) : 0;
    }
    bool seek(int64_t frame) override { return sf_seek(m_sf, frame, SEEK_SET) >= 0; }

  private:
    SNDFILE* m_sf;
};

}  // namespace

std::unique_ptr<Decoder> openWavDecoder(const std::string& path, OpenRefusal* why) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (!sf) {
        *why = OpenRefusal::Damaged;
        return nullptr;
    }
    const int major = info.format & SF_FORMAT_TYPEMASK;
    if (major != SF_FORMAT_WAV && major != SF_FORMAT_WAVEX) {
        *why = OpenRefusal::WrongFormat;
    } else if (info.channels > 2) {
        *why = OpenRefusal::Channels;
    } else if (info.channels < 1 || info.frames <= 0 || !info.seekable) {
        *why = OpenRefusal::Damaged;
    } else {
        return std::make_unique<WavDecoder>(sf, info);
    }
    sf_close(sf);
    return nullptr;
}

}  // namespace snd
