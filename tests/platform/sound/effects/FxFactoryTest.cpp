// What every effect type shares: the factory, settings arriving from another thread while the
// mixing thread renders, and values no knob would give.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "platform/sound/ChannelEffect.h"
#include "platform/sound/effects/FxTestSupport.h"

using namespace fxtest;

namespace {

// The four type codes the factory must build; FxFactory treats every other integer as unknown.
constexpr int kTypes[] = {snd::kFxParamEq, snd::kFxFlanger, snd::kFxEcho, snd::kFxReverb};

// Two settings per type, far apart, that a user-interface thread flips between.
std::vector<std::vector<float>> settingsOf(int type) {
    // The user-interface thread picks settings[i % 2], so each type's two sets alternate on every
    // pass of its loop.
    switch (type) {
        case snd::kFxParamEq:
            return {{80, 1, 15}, {16000, 36, -15}};
        case snd::kFxFlanger:
            return {{100, 100, 99, 10, 1, 4, 0}, {0, 0, 0, 0, 0, 0, 2}};
        case snd::kFxEcho:
            return {{100, 99, 1, 2000, 1}, {0, 0, 0, 0, 0}};
        default:
            return {{0, 0, 3000, 0.999f}, {0, -96, 0.001f, 0.001f}};
    }
}

// Any NaN or infinity in either side fails; an empty buffer counts as finite.
bool allFinite(const Stereo& s) {
    for (float v : s)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

TEST(FxFactory, MakesTheFourEffectTypesAndNothingElse) {
    for (int type : kTypes) EXPECT_NE(snd::createChannelEffect(type), nullptr) << type;
    for (int type : {-1, 0, 1, 2, 5, 6, 9, 100}) EXPECT_EQ(snd::createChannelEffect(type), nullptr) << type;
}

TEST(FxEffects, SettingsFromAnotherThreadWhileRendering) {
    for (int type : kTypes) {
        auto fx = snd::createChannelEffect(type);
        // The effect is prepared before either thread touches it, so setParams and process never
        // run on an unprepared object.
        fx->prepare(kRate, 1028);
        const auto settings = settingsOf(type);
        std::atomic<bool> done{false};
        std::thread ui([&] {
            // The loop ends only once the rendering thread sets done after render returns; join
            // then waits for its last setParams.
            for (int i = 0; !done.load(); ++i) {
                const auto& v = settings[i % 2];
                fx->setParams(v.data(), static_cast<int>(v.size()));
                std::this_thread::yield();
            }
        });
        Stereo s = noise(kRate / 2, 0.5f);
        render(*fx, s);
        done = true;
        ui.join();
        EXPECT_TRUE(allFinite(s)) << type;
        // A bound of 8.0 against input noise of 0.5 catches a feedback or filter blow-up without
        // demanding any exact level.
        EXPECT_LT(peak(s, 0, 0, kRate / 2), 8.0) << type;
    }
}

TEST(FxEffects, ValuesNoKnobGivesLeaveTheOutputFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each row has seven values, as many as the flanger takes, so every parameter of every type
    // gets the hostile value.
    const std::vector<float> hostile[] = {
        {inf, inf, inf, inf, inf, inf, inf},
        {-inf, -inf, -inf, -inf, -inf, -inf, -inf},
        {nan, nan, nan, nan, nan, nan, nan},
        {1e30f, -1e30f, 1e30f, -1e30f, 1e30f, -1e30f, 1e30f},
    };
    for (int type : kTypes) {
        for (const auto& v : hostile) {
            auto fx = snd::createChannelEffect(type);
            fx->prepare(kRate, 1028);
            fx->setParams(v.data(), static_cast<int>(v.size()));
            // A null pointer and a negative count are expected to be ignored, leaving the stored
            // values as they were.
            fx->setParams(nullptr, 7);
            fx->setParams(v.data(), -3);
            Stereo s = noise(kRate / 4, 0.5f);
            render(*fx, s);
            EXPECT_TRUE(allFinite(s)) << type << " " << v[0];
            // Fewer values than the effect takes: the rest keep theirs.
            fx->setParams(v.data(), 1);
            // A null buffer and zero frames must return without touching state, so the render that
            // follows still runs normally.
            fx->process(nullptr, 1024);
            fx->process(s.data(), 0);
            render(*fx, s);
            EXPECT_TRUE(allFinite(s)) << type << " " << v[0];
        }
    }
}
