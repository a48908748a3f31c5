// MPEG audio (layers I to III) through libmpg123. The open walks every frame of the file once
// (mpg123_scan): the length then counts the frames that are really there, whatever an info frame
// claims, and the walk leaves the decoder a seek index, so a far seek costs no more than a near one.
#include <mpg123.h>

#include <mutex>

#include "platform/sound/Decoder.h"

namespace snd {

namespace {

class MpegDecoder final : public Decoder {
  public:
    explicit MpegDecoder(mpg123_handle* h, int64_t frames, int rate, int channels) : m_h(h) {
        m_frames = frames;
        m_rate = rate;
        m_channels = channels;
    }
    ~MpegDecoder() override {
        mpg123_close(m_h);
        mpg123_delete(m_h);
    }
    long read(float* out, long n) override {
        long got = 0;
        while (got < n && !m_done) {
            size_t bytes = 0;
            const size_t want = static_cast<size_t>(n - got) * m_channels * sizeof(float);
            const int err =
                mpg123_read(m_h, reinterpret_cast<unsigned char*>(out + got * m_channels), want, &bytes);
            got += static_cast<long>(bytes / (sizeof(float) * m_channels));
            // A change of format in the middle, the end, or a frame that cannot be decoded: the
            // stream ends where the audio of its first format ends.
            if (err != MPG123_OK)
                m_done = true;
            else if (bytes == 0)
                m_done = true;
        }
        return got;
    }
    bool seek(int64_t frame) override {
        m_done = false;
        return mpg123_seek(m_h, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }

    // Six frames: what the decoder needs to sound again after a seek, with room to spare.
    int64_t seekPreroll() const override { return 6 * 1152; }

  private:
    mpg123_handle* m_h;
    bool m_done = false;
};

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

}  // namespace

std::unique_ptr<Decoder> openMpegDecoder(const std::string& path, OpenRefusal* why) {
    initLibrary();
    *why = OpenRefusal::Damaged;
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return nullptr;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // Float output at whatever rate the file has; the format is fixed after the first frame.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);

    long rate = 0;
    int channels = 0, encoding = 0;
    off_t length = 0;
    if (mpg123_open(h, path.c_str()) == MPG123_OK &&
        mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && encoding == MPG123_ENC_FLOAT_32 &&
        (channels == 1 || channels == 2) && mpg123_scan(h) == MPG123_OK && (length = mpg123_length(h)) > 0) {
        mpg123_format_none(h);
        mpg123_format(h, rate, channels, MPG123_ENC_FLOAT_32);
        *why = OpenRefusal::None;
        return std::make_unique<MpegDecoder>(h, static_cast<int64_t>(length), static_cast<int>(rate),
                                             channels);
    }
    mpg123_close(h);
    mpg123_delete(h);
    return nullptr;
}

}  // namespace snd
