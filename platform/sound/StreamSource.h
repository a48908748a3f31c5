#pragma once
// One open audio file of an engine and its read-ahead ring.
//
// Three threads share a stream, each with its own part:
// - the user-interface thread opens and frees it and posts seek requests (`requestSeek`);
// - the instance's reader thread decodes ahead into the ring (`fillOne`), never blocking the mixer;
// - the mixing thread is the ring's only consumer (the `consumer` members) and publishes the
//   position it plays.
// The ring holds chunks tagged with the seek generation they were decoded for, so chunks decoded
// before a seek are skipped by the consumer without any lock.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sound/Decoder.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

class StreamSource {
  public:
    // User-interface thread. nullptr for a missing, empty, damaged or foreign file; `why` (if given)
    // then says which.
    static std::unique_ptr<StreamSource> open(const std::string& path, unsigned mode,
                                              OpenRefusal* why = nullptr);
    // Whether a decoder just opened is one a stream can play: a length, a rate and channels in
    // range, and first audio that decodes (it is then back at its start). `why` says what is not.
    static bool playable(Decoder& dec, OpenRefusal* why);
    ~StreamSource();
    StreamSource(const StreamSource&) = delete;
    StreamSource& operator=(const StreamSource&) = delete;

    // The frames the stream holds. Known at the open for most files; a long MP3 opens with an
    // estimate that becomes the true length once its frames are counted in the background
    // (lengthKnown). Either may shrink later, when the reader finds the audio ending before it (a
    // file damaged past its first frames). Any thread; lock-free.
    int64_t frames() const {
        const int64_t settled = m_dec->settledFrames();
        return std::min(settled < 0 ? m_estimate : settled, m_end.load(std::memory_order_acquire));
    }
    bool lengthKnown() const { return m_dec->settledFrames() >= 0; }
    int rate() const { return m_rate; }
    int channels() const { return m_outChannels; }  // 1 (mono mix-down or mono file) or 2
    unsigned mode() const { return m_mode; }
    int64_t lengthMs() const { return frames() * 1000 / m_rate; }

    // User-interface thread: play from `frame` next (limited to the stream).
    void requestSeek(int64_t frame);
    // Any thread: frames the reader has decoded into the ring so far.
    int64_t decodedFrames() const { return m_decoded.load(std::memory_order_relaxed); }
    // User-interface thread: the position the caller sees (the requested one until the mixer took it).
    int64_t visibleFrame() const;

    // Reader thread: decodes one chunk if there is room or a seek to serve. True if it did work.
    bool fillOne();

    // --- Mixing thread (consumer) ---
    // A newer seek request waits to be applied.
    bool seekPending() const noexcept {
        return genOf(m_seekReq.load(std::memory_order_acquire)) != m_wantGen;
    }
    // Applies a newer seek request; true if one was applied (the caller resets its resampler).
    bool takeSeek() noexcept;
    // True once after a few chunks have been used up, or chunks of an older seek skipped (the reader
    // has room to fill; it then fills them all in one wake).
    bool takeReleased() noexcept {
        const bool r = m_released;
        m_released = false;
        return r;
    }
    // Skips chunks decoded for an older seek.
    void dropStale() noexcept;
    // The reader decodes from `frame` next, as after a seek, while the position stays where it is:
    // for a channel that stood still in the ring while its position moved on. False (and nothing
    // changes) when a seek of the user-interface thread is waiting: that one comes first.
    bool repositionTo(int64_t frame) noexcept;
    // The frames of the current chunk not yet used; `exhausted` is set once the end was consumed.
    long peek(const float** data) noexcept;
    void consume(long frames) noexcept;
    // Drops what is decoded before `frame` (the position has moved on without it being played).
    // Gives the frame the next decoded frame is at: `frame` or later, earlier when the reader has
    // not got there yet, -1 when nothing of this seek is decoded.
    int64_t skipTo(int64_t frame) noexcept;
    // Frames ready to play at this seek (for the manual backend's wait), or -1 when the end is in.
    long buffered() const noexcept;
    // The same for the seek waiting to be applied when `pending`, else for the place playing.
    long bufferedAhead(bool pending) const noexcept;
    void publish() noexcept {
        m_published.store(packPos(m_wantGen, static_cast<int64_t>(pos)), std::memory_order_release);
    }

    // Consumer state, mixing thread only.
    double pos = 0;          // play position in source frames
    bool exhausted = false;  // every decoded frame up to the end has been handed out
    bool ended = false;      // played to its end: silent, time at the length

  private:
    StreamSource() = default;
    bool seekFile(int64_t frame);  // reader
    struct Chunk {
        uint32_t gen = 0;
        int64_t start = 0;
        int frames = 0;
        bool eof = false;
    };

    std::unique_ptr<Decoder> m_dec;
    int64_t m_estimate = 0;                 // the decoder's length at the open
    std::atomic<int64_t> m_end{INT64_MAX};  // reader: where the audio was found to end
    int m_rate = 0;
    int m_fileChannels = 0;
    int m_outChannels = 0;
    unsigned m_mode = 0;

    std::vector<Chunk> m_chunks;
    std::vector<float> m_data;     // kChunks x kChunkFrames x channels
    std::vector<float> m_scratch;  // reader: file frames before channel conversion
    std::vector<float> m_discard;  // reader: what a seek decodes before the place
    std::atomic<uint32_t> m_writeIdx{0};
    std::atomic<uint32_t> m_readIdx{0};

    // Written by the UI (requestSeek) and by the mixer (repositionTo), each moving the generation on
    // from the newest.
    std::atomic<uint64_t> m_seekReq{0};
    std::atomic<uint64_t> m_published{0};  // written by the mixer
    uint64_t m_uiSeek = 0;                 // UI copy of the last request

    // reader state
    uint32_t m_readerGen = 0;
    bool m_walkTaken = false;  // the decoder has nothing more to take from a background walk
    int64_t m_nextFrame = 0;
    bool m_eofWritten = false;
    bool m_unreachable = false;  // the seek's place could not be reached while the length was an estimate
    uint32_t m_lastGen = 0;      // seek generation of the last chunk written
    int m_genChunks = 0;         // chunks written for it
    std::atomic<int64_t> m_decoded{0};

    // consumer state
    uint32_t m_wantGen = 0;
    uint32_t m_rIdx = 0;
    int m_offset = 0;
    bool m_released = false;
    int m_usedSinceKick = 0;
};

}  // namespace snd
