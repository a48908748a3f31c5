// Ogg Vorbis through libvorbisfile. The length is the last page's sample position, which for a file
// cut short is the last whole page's: what the file really holds. A failed open releases
// everything the library took.
#include <vorbis/vorbisfile.h>

#include <cstdio>

#include "platform/sound/Decoder.h"

namespace snd {

namespace {

class OggDecoder final : public Decoder {
  public:
    OggDecoder() = default;
    ~OggDecoder() override { ov_clear(&m_vf); }  // closes the file too
    bool open(FILE* f) {
        if (ov_open_callbacks(f, &m_vf, nullptr, 0, OV_CALLBACKS_DEFAULT) < 0) return false;
        m_opened = true;
        const vorbis_info* vi = ov_info(&m_vf, -1);
        if (!vi || !ov_seekable(&m_vf)) return false;
        m_rate = static_cast<int>(vi->rate);
        m_channels = vi->channels;
        const ogg_int64_t total = ov_pcm_total(&m_vf, -1);
        m_frames = total > 0 ? total : 0;
        return m_frames > 0 && m_channels >= 1;
    }
    bool opened() const { return m_opened; }
    long read(float* out, long n) override {
        long got = 0;
        while (got < n && !m_done) {
            float** pcm = nullptr;
            int link = 0;
            const long r = ov_read_float(&m_vf, &pcm, static_cast<int>(n - got), &link);
            if (r == OV_HOLE) continue;  // a gap in the data: go on after it
            const vorbis_info* vi = r > 0 ? ov_info(&m_vf, link) : nullptr;
            // The end, a damaged link, or a chained stream that changes its format: the stream
            // ends with the audio of its first format.
            if (r <= 0 || !vi || vi->channels != m_channels || vi->rate != m_rate) {
                m_done = true;
                break;
            }
            for (long i = 0; i < r; ++i)
                for (int c = 0; c < m_channels; ++c) out[(got + i) * m_channels + c] = pcm[c][i];
            got += r;
        }
        return got;
    }
    bool seek(int64_t frame) override {
        m_done = false;
        return ov_pcm_seek(&m_vf, frame) == 0;
    }

  private:
    OggVorbis_File m_vf{};
    bool m_opened = false;
    bool m_done = false;
};

}  // namespace

std::unique_ptr<Decoder> openOggDecoder(const std::string& path, OpenRefusal* why) {
    *why = OpenRefusal::Damaged;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        *why = OpenRefusal::NoFile;
        return nullptr;
    }
    auto dec = std::make_unique<OggDecoder>();
    if (!dec->open(f)) {
        // Before a successful open the file is still ours to close; after it ov_clear closes it.
        if (!dec->opened()) std::fclose(f);
        return nullptr;
    }
    *why = OpenRefusal::None;
    return dec;
}

}  // namespace snd
