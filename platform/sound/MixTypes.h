#pragma once
// Objects the user-interface thread builds and hands to the mixing thread. Each is allocated and
// freed on the user-interface thread; the mixing thread only links and unlinks them (through
// MixCommand messages) and hands removed ones back.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/ChannelEffect.h"
#include "platform/sound/Decimator.h"
#include "platform/sound/DspCallback.h"
#include "platform/sound/RateConverter.h"

namespace snd {

class StreamSource;
struct StreamRec;

inline constexpr int kMaxEffectsPerChannel = 32;
inline constexpr int kMaxUnits = 64;

struct FxSlot {
    std::unique_ptr<ChannelEffect> effect;
    int handle = 0;
};

struct DspUnit {
    enum Kind { User, ChannelMix, Fft, ClipAndCopy };
    Kind kind = User;
    int priority = 0;
    DspCallback callback = nullptr;
    void* userData = nullptr;
    std::atomic<bool> active{false};
    std::atomic<bool> dead{false};  // freed: never called again
    int handle = 0;                 // UI only
};

struct MixCommand;

// How a channel renders its stream, as one value. The ways themselves are in ChannelRender.h.
struct RenderState {
    enum class Way : uint8_t {
        // The converter starts afresh (from silence) before it next makes a frame.
        Fresh,
        // At exactly the mix rate from a whole frame, the stream's frames are played as they are, and
        // the last of them kept: when the rate moves, the converter is led in with those (its output
        // for them dropped), so that it takes over in step and with its filter full.
        Copying,
        // The converter reads the stream (through the decimator when `decimation` is above 1).
        Converting,
        // Nothing of the channel can be heard (volume 0, no effects): its converter stands still and
        // the stream is not read, while the position moves on as if it ran.
        Skipping,
        // Heard again after skipping: silent until the stream's frames at the position are decoded;
        // the converter then starts afresh there, from silence.
        Resuming,
    };
    Way way = Way::Fresh;
    int decimation = 1;  // the decimator's factor in use; 1: the converter reads the stream itself

    bool silent() const noexcept { return way == Way::Skipping || way == Way::Resuming; }
};

// Every pause, resume, stop, seek and change of a sounding channel's effects is faded over this many
// frames (5 ms), so the wave is never cut.
inline constexpr int kFadeFrames = 220;
// Frames a copying channel keeps for its converter to take over with (more than the widest filter
// spans at the fastest rate).
inline constexpr int kCopyHistory = 1024;

struct MixChannel {
    MixChannel() : tail(static_cast<size_t>(kFadeFrames) * 2, 0.0f) {}
    MixChannel(const MixChannel&) = delete;
    MixChannel& operator=(const MixChannel&) = delete;

    StreamSource* stream = nullptr;
    std::unique_ptr<RateConverter> converter;
    // Lowers the rate before the converter on an engine that is not heard (see Decimator.h).
    std::unique_ptr<Decimator> decimator;

    // Set by the UI, read by the mixer.
    std::atomic<int> frequency{0};
    std::atomic<int> volume{255};
    std::atomic<int> pan{128};
    std::atomic<bool> paused{true};
    // Set by the mixer, taken by the UI: the peak of each side since the UI last took it (-1: nothing
    // was mixed since), and whether the channel was heard in the last block.
    std::atomic<float> peakLeft{-1}, peakRight{-1};
    std::atomic<bool> audible{false};

    // Mixing thread only.
    FxSlot* fx[kMaxEffectsPerChannel] = {};
    int fxCount = 0;
    float gainLeft = -1, gainRight = -1;  // last applied, for ramps; -1 = not yet
    float fade = 0;                       // envelope reached by the last frame played: 0 silent, 1 full
    double speed = 0;  // input frames per frame reached by the last frame played; 0 = none yet
    // The way the channel renders its stream: EngineMix::wayFor moves it on from block to block, and
    // a seek sends it back to Fresh.
    RenderState render;
    std::vector<float> history;  // a ring of kCopyHistory frames (silence before the first kept)
    long historyHead = 0;        // where the next is written
    // The last few milliseconds of what the channel played before a pause, stop or seek, faded out
    // and mixed on top of what follows.
    std::vector<float> tail;
    int tailLeft = 0, tailPos = 0;
    // A change of the effect chain while sounding: the old chain's sound gives way to the new one's.
    // Effects [0, xPrefix) are in both; xOld[xPrefix, xOldCount) only in the old one.
    FxSlot* xOld[kMaxEffectsPerChannel] = {};
    int xOldCount = 0, xPrefix = 0, xLeft = 0;
    MixCommand* xNode = nullptr;  // holds the removed effects until the old chain is silent

    // UI only.
    StreamRec* rec = nullptr;
    int handle = 0;
    bool uiPaused = true;
    float lastLeft = 0, lastRight = 0;  // the levels last reported
    std::vector<FxSlot*> uiFx;
};

// A structural change, travelling UI -> mixer and back (the mixer returns every node it took, with
// what it unlinked, for the UI to free).
struct MixCommand {
    enum Type { AddChannel, RemoveChannel, AddUnit, RemoveUnit, AddEffect, RemoveEffects };
    Type type = AddChannel;
    MixChannel* channel = nullptr;
    DspUnit* unit = nullptr;
    FxSlot* fx = nullptr;
    // Owned by the node once the UI has let go of them (freed with the node, on the UI thread).
    std::unique_ptr<MixChannel> ownedChannel;
    std::unique_ptr<DspUnit> ownedUnit;
    std::vector<std::unique_ptr<FxSlot>> ownedFx;
    MixCommand* next = nullptr;
};

// Lock-free stack of command nodes: push from one side, take the whole list from the other.
class CommandStack {
  public:
    void push(MixCommand* c) noexcept {
        MixCommand* head = m_head.load(std::memory_order_relaxed);
        do {
            c->next = head;
        } while (
            !m_head.compare_exchange_weak(head, c, std::memory_order_release, std::memory_order_relaxed));
    }
    // Newest first.
    MixCommand* takeAll() noexcept { return m_head.exchange(nullptr, std::memory_order_acquire); }

  private:
    std::atomic<MixCommand*> m_head{nullptr};
};

}  // namespace snd
