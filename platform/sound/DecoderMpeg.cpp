// MPEG audio (layers I to III) through libmpg123. The open walks every frame of the file once
// (mpg123_scan): the length then counts the frames that are really there, whatever an info frame
// claims, and the walk leaves the decoder a seek index, so a far seek costs no more than a near one.
//
// A deck load opens the same file four times and the playlist has just asked for its length, all
// on the user interface's thread, so two things keep the walk cheap: the decoder reads through a
// large buffer rather than with a system call per frame header and per frame, and the last few
// walks are kept. A later open of the same unchanged file whose info frame gives the length the
// walk found takes the walk's seek index and skips the walk; the decoder is then in the state the
// walk would have left it in. Any other file is walked at every open.

#include <mpg123.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/sound/Decoder.h"

namespace snd {

namespace {

class MpegDecoder final : public Decoder {
  public:
    explicit MpegDecoder(mpg123_handle* h, FILE* f, int64_t frames, int rate, int channels)
        : m_h(h), m_file(f) {
        m_frames = frames;
        m_rate = rate;
        m_channels = channels;
    }
    ~MpegDecoder() override {
        mpg123_close(m_h);
        mpg123_delete(m_h);
        std::fclose(m_file);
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
    FILE* m_file;
    bool m_done = false;
};

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
}

// The decoder's reads and seeks, through the FILE's buffer.
mpg123_ssize_t readFile(void* handle, void* buf, size_t n) {
    FILE* f = static_cast<FILE*>(handle);
    const size_t got = std::fread(buf, 1, n, f);
    return got == 0 && std::ferror(f) ? -1 : static_cast<mpg123_ssize_t>(got);
}

off_t seekFile(void* handle, off_t offset, int whence) {
    FILE* f = static_cast<FILE*>(handle);
    return fseeko(f, offset, whence) == 0 ? ftello(f) : -1;
}

// A walk of one file as it was: the length its info frame gave before the walk, the true one, and
// the seek index the walk built.
struct Walk {
    FileIdentity file;
    off_t claimed = 0;
    off_t length = 0;
    std::vector<off_t> index;
    off_t step = 0;
};

std::mutex walksLock;
std::deque<Walk> walks;  // the newest first
constexpr size_t kWalksKept = 4;

// The seek index and length of an earlier walk of this file, when its info frame's claim was the
// truth then and is what the decoder reads now.
bool takeEarlierWalk(mpg123_handle* h, const FileIdentity& file, off_t claimed, off_t* length) {
    std::lock_guard<std::mutex> lock(walksLock);
    for (Walk& w : walks) {
        if (!(w.file == file)) continue;
        if (w.claimed != w.length || claimed != w.length || w.index.empty()) return false;
        if (mpg123_set_index(h, w.index.data(), w.step, w.index.size()) != MPG123_OK) return false;
        *length = w.length;
        return true;
    }
    return false;
}

void keepWalk(mpg123_handle* h, const FileIdentity& file, off_t claimed, off_t length) {
    off_t* offsets = nullptr;
    off_t step = 0;
    size_t fill = 0;
    if (mpg123_index(h, &offsets, &step, &fill) != MPG123_OK || !offsets || fill == 0) return;
    Walk w;
    w.file = file;
    w.claimed = claimed;
    w.length = length;
    w.index.assign(offsets, offsets + fill);
    w.step = step;
    std::lock_guard<std::mutex> lock(walksLock);
    std::erase_if(walks, [&](const Walk& old) { return old.file == file; });
    walks.push_front(std::move(w));
    if (walks.size() > kWalksKept) walks.pop_back();
}

}  // namespace

std::unique_ptr<Decoder> openMpegDecoder(const std::string& path, OpenRefusal* why) {
    initLibrary();
    *why = OpenRefusal::Damaged;
    FILE* f = std::fopen(path.c_str(), "rb");
    FileIdentity file;
    if (!f || !identityOf(f, &file)) {
        if (f) std::fclose(f);
        *why = OpenRefusal::NoFile;
        return nullptr;
    }
    constexpr size_t kReadBuffer = size_t{1} << 18;
    std::setvbuf(f, nullptr, _IOFBF, kReadBuffer);
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) {
        std::fclose(f);
        return nullptr;
    }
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
    off_t claimed = 0, length = 0;
    // The FILE stays ours: the decoder gets no clean-up for it and it is closed after the decoder.
    if (mpg123_replace_reader_handle(h, readFile, seekFile, nullptr) == MPG123_OK &&
        mpg123_open_handle(h, f) == MPG123_OK &&
        mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && encoding == MPG123_ENC_FLOAT_32 &&
        (channels == 1 || channels == 2)) {
        claimed = mpg123_length(h);
        if (!takeEarlierWalk(h, file, claimed, &length)) {
            if (mpg123_scan(h) == MPG123_OK) length = mpg123_length(h);
            if (length > 0) keepWalk(h, file, claimed, length);
        }
    }
    if (length > 0) {
        mpg123_format_none(h);
        mpg123_format(h, rate, channels, MPG123_ENC_FLOAT_32);
        *why = OpenRefusal::None;
        return std::make_unique<MpegDecoder>(h, f, static_cast<int64_t>(length), static_cast<int>(rate),
                                             channels);
    }
    mpg123_close(h);
    mpg123_delete(h);
    std::fclose(f);
    return nullptr;
}

}  // namespace snd
