// MPEG audio (layers I to III) through libmpg123. The true length comes from a walk over every
// frame of the file (mpg123_scan): it counts the frames that are really there, whatever an info
// frame claims, and it leaves a seek index, so a far seek costs no more than a near one.
//
// A deck load opens the same file four times and the playlist has just asked for its length, all
// on the user interface's thread, so the walk is kept off that thread's way:
// - the decoder reads through a large buffer rather than with a system call per frame;
// - the last walks are kept (the length of many files, the seek index of the last few). A later
//   open of the same unchanged file whose info frame gives the length the walk found takes the
//   walk's seek index and skips the walk; the decoder is then in the state the walk would have left
//   it in;
// - a file small enough to be walked in a few tens of milliseconds is walked inside the open; a
//   larger one opens at once with the length its info frame or its size gives, and one background
//   thread walks it (the newest request first, one walk per file however many streams wait for it).
//   The stream's length becomes the true one when the walk ends; the reader thread then hands the
//   walk's seek index to its own decoder.

#include <mpg123.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "foundation/Realtime.h"
#include "platform/sound/Decoder.h"
#include "platform/sound/MpegHeader.h"

namespace snd {

namespace {

// A file up to this size is walked inside its open (a 23 MB file takes about 30 ms here).
std::atomic<int64_t> walkInsideOpenBytes{kMpegWalkInsideOpenBytes};
// No MPEG frame holds fewer bytes than this many samples need (8 kbit/s at 24 kHz: 24 bytes for
// 576 samples), so a length from an info frame is held below the file's size times this.
constexpr int64_t kMostSamplesPerByte = 24;

// One walk in the background, shared by every stream of the file that waits for it.
struct WalkJob {
    std::string path;
    FileIdentity file;
    off_t claimed = 0;
    bool indexOnly = false;  // the length is known: the walk is for the seek index alone (walker lock)
    std::vector<off_t> index;
    off_t step = 0;
    // -1 while waiting or walking; then the length found, 0 when the walk found none. Stored after
    // the index, so whoever sees the length sees the index.
    std::atomic<int64_t> frames{-1};
};

bool reopenPlain(mpg123_handle* h, FILE* f, long rate, int channels);

class MpegDecoder final : public Decoder {
  public:
    MpegDecoder(mpg123_handle* h, FILE* f, int64_t frames, int rate, int channels,
                std::shared_ptr<WalkJob> job, bool lengthWalked, bool plain)
        : m_h(h), m_file(f), m_job(std::move(job)), m_lengthWalked(lengthWalked), m_plain(plain) {
        m_frames = frames;
        m_rate = rate;
        m_channels = channels;
    }
    ~MpegDecoder() override {
        mpg123_close(m_h);
        mpg123_delete(m_h);
        std::fclose(m_file);
    }
    long decode(float* out, long n) override {
        if (m_broken) return 0;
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
        if (m_broken) return false;
        m_done = false;
        return mpg123_seek(m_h, static_cast<off_t>(frame), SEEK_SET) >= 0;
    }

    // Six frames: what the decoder needs to sound again after a seek, with room to spare.
    int64_t seekPreroll() const override { return 6 * 1152; }

    bool lengthFromHeaders() const override { return m_fromHeaders; }
    bool m_fromHeaders = false;

    int64_t settledFrames() const override {
        if (!m_lengthWalked) return m_frames;
        const int64_t walked = m_job->frames.load(std::memory_order_acquire);
        if (walked < 0) return -1;
        return walked > 0 ? walked : m_frames;
    }

    bool adoptWalk(bool* reopened) override {
        if (m_adopted || !m_job) return true;
        const int64_t walked = m_job->frames.load(std::memory_order_acquire);
        if (walked < 0) return false;
        m_adopted = true;
        if (walked > 0 && walked != m_job->claimed && !m_plain) {
            // The length was an estimate or the info frame's claim was wrong: decoded as the walk
            // decoded it (see reopenPlain).
            m_plain = true;
            *reopened = true;
            if (!reopenPlain(m_h, m_file, m_rate, m_channels)) m_broken = true;
        }
        if (!m_broken && !m_job->index.empty())
            mpg123_set_index(m_h, m_job->index.data(), m_job->step, m_job->index.size());
        return true;
    }

  private:
    mpg123_handle* m_h;
    FILE* m_file;
    bool m_done = false;
    // The background walk this decoder waits for (none: the open had what it needed).
    const std::shared_ptr<WalkJob> m_job;
    const bool m_lengthWalked;  // the length is the walk's, not yet known at the open
    bool m_adopted = false;     // reader: the walk's index was taken
    bool m_plain;               // opened again without the info frame's padding figures
    bool m_broken = false;      // that second open failed: the stream gives nothing more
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

// The background walk's reads end early when the program ends.
struct WalkFile {
    FILE* f;
    const std::atomic<bool>* stop;
};

mpg123_ssize_t readWalkFile(void* handle, void* buf, size_t n) {
    auto* w = static_cast<WalkFile*>(handle);
    if (w->stop->load(std::memory_order_relaxed)) return -1;
    return readFile(w->f, buf, n);
}

off_t seekWalkFile(void* handle, off_t offset, int whence) {
    return seekFile(static_cast<WalkFile*>(handle)->f, offset, whence);
}

// A new decoder handle: float output at whatever rate the file has, quiet, gapless.
mpg123_handle* newHandle() {
    int err = MPG123_OK;
    mpg123_handle* h = mpg123_new(nullptr, &err);
    if (!h) return nullptr;
    mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
    // The format is fixed after the first frame.
    mpg123_format_none(h);
    const long* rates = nullptr;
    size_t nrates = 0;
    mpg123_rates(&rates, &nrates);
    for (size_t i = 0; i < nrates; ++i)
        mpg123_format(h, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    return h;
}

constexpr size_t kReadBuffer = size_t{1} << 18;

// Bytes of the file for the header rules; the decoder's place in the file is kept.
std::vector<std::uint8_t> readAt(FILE* f, int64_t offset, size_t n) {
    std::vector<std::uint8_t> bytes;
    const off_t was = ftello(f);
    if (offset < 0 || was < 0 || fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return bytes;
    bytes.resize(n);
    bytes.resize(std::fread(bytes.data(), 1, n, f));
    std::clearerr(f);
    fseeko(f, was, SEEK_SET);
    return bytes;
}

// A walk that finds the info frame's claim longer than the audio voids the encoder's padding
// figures (the decoder's delay is then played and counted too), and a file without an info frame
// has none to trim by: either way the walk's length is that of the audio decoded whole. A decoder
// opened before the walk ended is opened again so, from the file's start.
bool reopenPlain(mpg123_handle* h, FILE* f, long rate, int channels) {
    mpg123_close(h);
    mpg123_param(h, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
    std::clearerr(f);
    long r = 0;
    int c = 0, enc = 0;
    return fseeko(f, 0, SEEK_SET) == 0 && mpg123_open_handle(h, f) == MPG123_OK &&
           mpg123_getformat(h, &r, &c, &enc) == MPG123_OK && r == rate && c == channels &&
           enc == MPG123_ENC_FLOAT_32;
}

// A walk of one file as it was: the length its info frame gave before the walk, the true one, and
// the seek index the walk built (kept for the newest few only).
struct Walk {
    FileIdentity file;
    off_t claimed = 0;
    off_t length = 0;
    std::vector<off_t> index;
    off_t step = 0;
};

rt::Mutex walksLock;     // never taken while mixing
std::deque<Walk> walks;  // the newest first
constexpr size_t kWalksKept = 1024;
constexpr size_t kIndexesKept = 4;

// The seek index and length of an earlier walk of this file, when its info frame's claim was the
// truth then and is what the decoder reads now.
bool takeEarlierWalk(mpg123_handle* h, const FileIdentity& file, off_t claimed, off_t* length) {
    std::lock_guard<rt::Mutex> lock(walksLock);
    for (Walk& w : walks) {
        if (!(w.file == file)) continue;
        if (w.claimed != w.length || claimed != w.length || w.index.empty()) return false;
        if (mpg123_set_index(h, w.index.data(), w.step, w.index.size()) != MPG123_OK) return false;
        *length = w.length;
        return true;
    }
    return false;
}

// The length an earlier walk of this file found, or 0; its seek index when it was kept.
off_t earlierLength(const FileIdentity& file, std::vector<off_t>* index, off_t* step) {
    std::lock_guard<rt::Mutex> lock(walksLock);
    for (const Walk& w : walks)
        if (w.file == file) {
            *index = w.index;
            *step = w.step;
            return w.length;
        }
    return 0;
}

void keepWalk(const FileIdentity& file, off_t claimed, off_t length, const off_t* offsets, off_t step,
              size_t fill) {
    Walk w;
    w.file = file;
    w.claimed = claimed;
    w.length = length;
    if (offsets) w.index.assign(offsets, offsets + fill);
    w.step = step;
    std::lock_guard<rt::Mutex> lock(walksLock);
    std::erase_if(walks, [&](const Walk& old) { return old.file == file; });
    walks.push_front(std::move(w));
    if (walks.size() > kWalksKept) walks.pop_back();
    if (walks.size() > kIndexesKept) std::vector<off_t>().swap(walks[kIndexesKept].index);
}

void keepWalk(mpg123_handle* h, const FileIdentity& file, off_t claimed, off_t length) {
    off_t* offsets = nullptr;
    off_t step = 0;
    size_t fill = 0;
    if (mpg123_index(h, &offsets, &step, &fill) != MPG123_OK || !offsets || fill == 0) return;
    keepWalk(file, claimed, length, offsets, step, fill);
}

// The one thread that walks files in the background. Lives until the program ends; the walk in
// progress then stops at its next read.
class Walker {
  public:
    static Walker& get() {
        static Walker w;
        return w;
    }
    ~Walker() {
        {
            std::lock_guard<rt::Mutex> lock(m_lock);
            m_stop = true;
        }
        m_stopWalk.store(true);
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    std::shared_ptr<WalkJob> request(const std::string& path, const FileIdentity& file, off_t claimed,
                                     bool indexOnly) {
        std::lock_guard<rt::Mutex> lock(m_lock);
        auto same = [&](const std::shared_ptr<WalkJob>& j) {
            return j->file == file && j->claimed == claimed;
        };
        if (m_running && same(m_running)) return m_running;
        for (auto it = m_queue.begin(); it != m_queue.end(); ++it)
            if (same(*it)) {
                std::shared_ptr<WalkJob> j = *it;
                j->indexOnly = j->indexOnly && indexOnly;
                // Asked for again: it goes first.
                m_queue.erase(it);
                m_queue.push_front(j);
                return j;
            }
        auto j = std::make_shared<WalkJob>();
        j->path = path;
        j->file = file;
        j->claimed = claimed;
        j->indexOnly = indexOnly;
        m_queue.push_front(j);
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
        m_wake.notify_one();
        return j;
    }

    void hold(bool held) {
        {
            std::lock_guard<rt::Mutex> lock(m_lock);
            m_held = held;
        }
        m_wake.notify_all();
    }

  private:
    Walker() = default;

    void run() {
        std::unique_lock<rt::Mutex> lock(m_lock);
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || (!m_held && !m_queue.empty()); });
            if (m_stop) return;
            std::shared_ptr<WalkJob> j = std::move(m_queue.front());
            m_queue.pop_front();
            // A walk for the seek index alone that no stream waits for any more is not made.
            if (j->indexOnly && j.use_count() == 1) continue;
            m_running = j;
            lock.unlock();
            walk(*j);
            lock.lock();
            m_running.reset();
        }
    }

    void walk(WalkJob& j) {
        int64_t found = 0;
        FILE* f = std::fopen(j.path.c_str(), "rb");
        FileIdentity now;
        mpg123_handle* h = f && identityOf(f, &now) && now == j.file ? newHandle() : nullptr;
        if (h) {
            std::setvbuf(f, nullptr, _IOFBF, kReadBuffer);
            WalkFile wf{f, &m_stopWalk};
            long rate = 0;
            int channels = 0, encoding = 0;
            if (mpg123_replace_reader_handle(h, readWalkFile, seekWalkFile, nullptr) == MPG123_OK &&
                mpg123_open_handle(h, &wf) == MPG123_OK &&
                mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK &&
                mpg123_scan(h) == MPG123_OK && !m_stopWalk.load()) {
                const off_t length = mpg123_length(h);
                off_t* offsets = nullptr;
                off_t step = 0;
                size_t fill = 0;
                if (length > 0) {
                    found = length;
                    if (mpg123_index(h, &offsets, &step, &fill) == MPG123_OK && offsets && fill > 0) {
                        j.index.assign(offsets, offsets + fill);
                        j.step = step;
                    }
                    keepWalk(j.file, j.claimed, length, offsets, step, fill);
                }
            }
            mpg123_close(h);
            mpg123_delete(h);
        }
        if (f) std::fclose(f);
        j.frames.store(found, std::memory_order_release);
    }

    rt::Mutex m_lock;  // never taken while mixing
    std::condition_variable_any m_wake;
    std::deque<std::shared_ptr<WalkJob>> m_queue;  // the newest request first
    std::shared_ptr<WalkJob> m_running;
    bool m_stop = false;
    bool m_held = false;
    std::atomic<bool> m_stopWalk{false};
    std::thread m_thread;
};

}  // namespace

void setMpegWalkInsideOpen(int64_t bytes) {
    walkInsideOpenBytes.store(bytes);
}

void holdMpegWalks(bool held) {
    Walker::get().hold(held);
}

std::unique_ptr<Decoder> openMpegDecoder(const std::string& path, OpenRefusal* why, MpegLength how) {
    initLibrary();
    *why = OpenRefusal::Damaged;
    FILE* f = std::fopen(path.c_str(), "rb");
    FileIdentity file;
    if (!f || !identityOf(f, &file)) {
        if (f) std::fclose(f);
        *why = OpenRefusal::NoFile;
        return nullptr;
    }
    std::setvbuf(f, nullptr, _IOFBF, kReadBuffer);
    mpg123_handle* h = newHandle();
    if (!h) {
        std::fclose(f);
        return nullptr;
    }

    long rate = 0;
    int channels = 0, encoding = 0;
    off_t claimed = 0, length = 0;
    std::shared_ptr<WalkJob> job;
    bool lengthWalked = false, plain = false;
    // The FILE stays ours: the decoder gets no clean-up for it and it is closed after the decoder.
    if (mpg123_replace_reader_handle(h, readFile, seekFile, nullptr) == MPG123_OK &&
        mpg123_open_handle(h, f) == MPG123_OK &&
        mpg123_getformat(h, &rate, &channels, &encoding) == MPG123_OK && encoding == MPG123_ENC_FLOAT_32 &&
        (channels == 1 || channels == 2)) {
        claimed = mpg123_length(h);
        if (how == MpegLength::Header) {
            const auto byHeader =
                mpegHeaderLength(file.size, [f](int64_t offset, size_t n) { return readAt(f, offset, n); });
            if (!byHeader || byHeader->rate != rate) {
                // The headers do not tell: not an open that failed.
                mpg123_close(h);
                mpg123_delete(h);
                std::fclose(f);
                *why = OpenRefusal::None;
                return nullptr;
            }
            length = static_cast<off_t>(byHeader->samples);
        } else if (takeEarlierWalk(h, file, claimed, &length)) {
        } else if (how == MpegLength::Walk || file.size <= walkInsideOpenBytes.load()) {
            if (mpg123_scan(h) == MPG123_OK) length = mpg123_length(h);
            if (length > 0) keepWalk(h, file, claimed, length);
        } else {
            std::vector<off_t> index;
            off_t step = 0;
            length = earlierLength(file, &index, &step);
            if (length > 0) {
                plain = length != claimed;
                if (plain && !reopenPlain(h, f, rate, channels))
                    length = 0;
                else if (!index.empty())
                    mpg123_set_index(h, index.data(), step, index.size());
                else  // the length is known; the seek index is walked for again
                    job = Walker::get().request(path, file, claimed, true);
            } else {
                // Without a claim: the size at 128 kbit/s; at least a second, never more than
                // the size can hold.
                const off_t bySize = static_cast<off_t>(file.size / 16000 * rate);
                const off_t most = std::max<off_t>(1, static_cast<off_t>(file.size * kMostSamplesPerByte));
                length = std::min(std::max<off_t>(claimed > 0 ? claimed : bySize, rate), most);
                job = Walker::get().request(path, file, claimed, false);
                lengthWalked = true;
            }
        }
    }
    if (length > 0) {
        mpg123_format_none(h);
        mpg123_format(h, rate, channels, MPG123_ENC_FLOAT_32);
        *why = OpenRefusal::None;
        auto dec = std::make_unique<MpegDecoder>(h, f, static_cast<int64_t>(length), static_cast<int>(rate),
                                                 channels, job, lengthWalked, plain);
        dec->m_fromHeaders = how == MpegLength::Header;
        return dec;
    }
    mpg123_close(h);
    mpg123_delete(h);
    std::fclose(f);
    return nullptr;
}

}  // namespace snd
