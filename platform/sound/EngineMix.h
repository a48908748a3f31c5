#pragma once
// The mixing side of one engine instance (it owns no thread): everything here runs on the mixing
// thread (the device's thread, which mixes every instance on the device; with the manual backend:
// the thread that renders), except the few calls marked UI.
// It never locks, allocates or waits: structural changes arrive as MixCommand nodes, settings as
// atomics, and what it unlinks goes back to the user-interface thread to be freed.
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/sound/ChannelRender.h"
#include "platform/sound/MixTypes.h"
#include "platform/sound/SoundConfig.h"

namespace snd {

class StreamReader;

class EngineMix {
  public:
    static constexpr int kFftSize = 1024;

    // UI: all buffers are allocated here.
    EngineMix(int maxChannels, StreamReader* reader);
    ~EngineMix();
    EngineMix(const EngineMix&) = delete;
    EngineMix& operator=(const EngineMix&) = delete;

    // UI: queue a structural change.
    void post(MixCommand* c) noexcept { m_pending.push(c); }
    // UI: the nodes the mixer is done with (any order).
    MixCommand* takeRetired() noexcept { return m_retired.takeAll(); }
    // UI: nodes never taken by the mixer (used at Close, after the mixer stopped for good).
    MixCommand* takePending() noexcept { return m_pending.takeAll(); }
    // UI: returns once no block that began before this call is still running. Returns at once when
    // the mixer is between blocks (also when it has stopped).
    void waitBlockBoundary() const noexcept;
    // UI: copies the latest kFftSize mono samples that reached the FFT unit.
    void copyFftInput(float* out) const noexcept;
    // Any thread: frames the channels' rate converters have produced so far.
    int64_t convertedFrames() const noexcept { return m_converted.load(std::memory_order_relaxed); }
    // Any thread: source frames that reached a converter through its decimator.
    int64_t decimatedFrames() const noexcept { return m_decimated.load(std::memory_order_relaxed); }

    // Mixing thread: mixes `frames` frames of 16-bit stereo into `out`.
    void process(int16_t* out, int frames) noexcept;
    // Mixing thread, between blocks: applies changes, seeks of silent channels and the like without
    // mixing anything. True when there is something to hear (a channel playing or fading out).
    bool idleWork() noexcept;
    // Mixing thread: whether the last block left anything to hear in the next one.
    bool active() const noexcept { return m_active; }
    // Mixing thread: the mix has gone quiet and stops running; the spectrum falls silent.
    void enterIdle() noexcept;
    // UI, once the mixing has stopped for good (Close): nodes the mixer still held (channels fading
    // out after a stop, effects fading out after their removal).
    MixCommand* takeHeld() noexcept;
    // Render thread of the manual backend, before process(): applies changes and waits (up to a few
    // seconds) until the reader has decoded what the next `frames` frames will play.
    void prepareManual(int frames) noexcept;

  private:
    void drainCommands() noexcept;
    bool apply(MixCommand* c) noexcept;  // false: the mixer keeps the node for now
    void settleSilent(MixChannel* ch) noexcept;
    void processBlock(int16_t* out, int frames) noexcept;
    void mixChannels(int frames) noexcept;
    // One channel's block, in its steps: what the transport asks for, the playing channel's sound,
    // the tail of what it played before, and its sum into the mix with its levels.
    void playChannel(MixChannel* ch, int frames) noexcept;
    // Takes a seek (the old place fades out under the new one) and a pause or stop (it fades out);
    // drops what was decoded for older seeks. True while the channel plays.
    bool followTransport(MixChannel* ch) noexcept;
    // Renders the playing channel's block into `out` (stereo) with its effects, gains and fade-in.
    // False, with `out` untouched, when nothing of it can be heard: its position only moves on.
    bool renderPlaying(MixChannel* ch, float* out, int frames) noexcept;
    // Applies the channel's gains `gl`, `gr` to its block, ramped from the last ones, and its fade-in
    // over the `got` frames rendered.
    void applyGains(MixChannel* ch, float* buf, int frames, int got, float gl, float gr) noexcept;
    // Mixes what is left of the channel's tail into `out`.
    void playTail(MixChannel* ch, float* out, int frames) noexcept;
    // Whether the channel is heard in this block, for wayFor.
    enum class Hearing {
        Heard,
        Unheard,
        AsBefore,  // a tail rendered ahead: the way stays as it is
    };
    // Renders the channel's stream into `out` (stereo) the way its state asks for; returns the
    // frames produced.
    int renderSource(MixChannel* ch, float* out, int frames, Hearing hearing) noexcept;
    // The way the channel renders this block (nullptr: it has ended), after what hands it over
    // from one way to another. Its state (MixChannel::render) changes here, and goes back to Fresh
    // at a seek (resetConverter).
    RenderWay* wayFor(MixChannel* ch, double speed, Hearing hearing) noexcept;
    // The decimator's factor for a channel playing at `speed` (input frames per frame); 1 for none.
    int decimationFor(double speed) const noexcept;
    // The converter (and its decimator) start afresh.
    void resetConverter(MixChannel* ch) noexcept;
    // The rate of a copying channel moved: its converter takes over from the kept frames.
    void startConverterFromCopy(MixChannel* ch) noexcept;
    // Whether nothing of the channel could be heard in this block: its gain was 0 and stays 0, and
    // no effect keeps a state of what it plays.
    static bool unheard(const MixChannel* ch, float gainLeft, float gainRight) noexcept;
    // A skipping channel that is heard again: its converter starts afresh at the position, once the
    // stream's decoded frames reach it (the reader starts at the position when what it had decoded
    // ends before it). False while they do not.
    bool resume(MixChannel* ch) noexcept;
    void runEffects(MixChannel* ch, float* stereo, int frames) noexcept;
    void startCrossfade(MixChannel* ch, int prefix, MixCommand* held) noexcept;
    void finishCrossfade(MixChannel* ch) noexcept;
    // Renders the next few milliseconds of a sounding channel, faded out, into its tail.
    void beginTail(MixChannel* ch) noexcept;
    void resetAfterSeek(MixChannel* ch) noexcept;
    // Wakes the reader when something asked for it since the last wake (m_kickReader).
    void wakeReaderIfAsked() noexcept;
    void captureFft(const int16_t* stereo, int frames) noexcept;

    StreamReader* m_reader;
    CommandStack m_pending, m_retired;
    std::atomic<uint64_t> m_blockSeq{0};  // odd while a block runs

    std::vector<MixChannel*> m_channels;  // capacity fixed at construction
    int m_channelCount = 0;
    std::vector<DspUnit*> m_units;  // sorted by priority
    int m_unitCount = 0;
    DspUnit m_channelMixUnit;

    std::vector<MixCommand*> m_dying;  // stopped channels whose tail still plays; capacity fixed
    int m_dyingCount = 0;
    bool m_active = false;
    bool m_kickReader = false;

    std::vector<float> m_mix, m_chan, m_srcOut, m_xfade, m_tailBuf;
    std::vector<int16_t> m_dry, m_processed;
    std::vector<float> m_zeros;

    std::atomic<float> m_fftRing[kFftSize];
    std::atomic<uint32_t> m_fftWrite{0};
    std::atomic<int64_t> m_converted{0};
    std::atomic<int64_t> m_decimated{0};

    RenderContext m_context;
    CopyWay m_copy{m_context};
    SkipWay m_skip{m_context};
    ConvertWay m_convert{m_context};
    DecimateWay m_decimate{m_context};

  public:
    // Built-in units, owned here; their switches are set by the UI.
    DspUnit fftUnit, clipUnit;
};

}  // namespace snd
