#include "platform/sound/FxEcho.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sound/FxDenormalGuard.h"

namespace snd {

namespace {

// A feedback of 100 % would build up without end on a held note; 99 % rings on for minutes.
constexpr std::array<FxParamRange, 5> kRanges{{
    {0.0f, 100.0f, 50.0f, false},    // wet/dry mix %
    {0.0f, 99.0f, 50.0f, false},     // feedback %
    {1.0f, 2000.0f, 500.0f, false},  // left delay ms
    {1.0f, 2000.0f, 500.0f, false},  // right delay ms
    {0.0f, 1.0f, 0.0f, true},        // pan delay
}};

constexpr float kMaxDelayMs = 2000.0f;

}  // namespace

FxEcho::FxEcho() noexcept : params_(kRanges) {}

void FxEcho::prepare(int sampleRate, int) {
    sampleRate_ = static_cast<float>(sampleRate > 0 ? sampleRate : 44100);
    rampFrames_ = std::max(1, static_cast<int>(sampleRate_ * kFxRampSeconds));
    fadeFrames_ = rampFrames_;
    const int needed = static_cast<int>(kMaxDelayMs * 0.001f * sampleRate_) + 2;
    lineSize_ = 1;
    while (lineSize_ < needed) lineSize_ *= 2;
    lines_.assign(2 * static_cast<std::size_t>(lineSize_), 0.0f);
    write_ = 0;
    stateClear_ = true;
    sounded_ = false;
}

void FxEcho::setParams(const float* values, int count) noexcept {
    params_.store(values, count);
}

void FxEcho::reset() noexcept {
    clearState();
    feed_.jump(0.0f);
    sounded_ = false;
}

void FxEcho::clearState() noexcept {
    if (!lines_.empty()) std::memset(lines_.data(), 0, lines_.size() * sizeof(float));
    stateClear_ = true;
}

int FxEcho::delayFrames(float ms) const noexcept {
    const int d = static_cast<int>(std::lround(ms * 0.001f * sampleRate_));
    return std::clamp(d, 1, lineSize_ - 1);
}

void FxEcho::takeTargets(bool immediate) noexcept {
    if (!params_.fetch(targets_, seen_) && !immediate) return;
    const int frames = immediate ? 0 : rampFrames_;
    mix_.setTarget(targets_[0] / 100.0f, frames);
    feedback_.setTarget(targets_[1] / 100.0f, frames);
    pan_.setTarget(targets_[4], frames);
    wantedL_ = delayFrames(targets_[2]);
    wantedR_ = delayFrames(targets_[3]);
    if (immediate) {
        tapL_ = Tap{wantedL_, wantedL_, 0};
        tapR_ = Tap{wantedR_, wantedR_, 0};
    }
}

float FxEcho::read(const float* line, Tap& tap, int wanted) noexcept {
    const int mask = lineSize_ - 1;
    if (tap.fadeLeft == 0 && wanted != tap.delay) {
        // A change during a fade waits for it to end and then fades from where it arrived.
        tap.previous = tap.delay;
        tap.delay = wanted;
        tap.fadeLeft = fadeFrames_;
    }
    const float now = line[(write_ - tap.delay) & mask];
    if (tap.fadeLeft == 0) return now;
    const float before = line[(write_ - tap.previous) & mask];
    const float share = static_cast<float>(tap.fadeLeft) / static_cast<float>(fadeFrames_);
    --tap.fadeLeft;
    return now + share * (before - now);
}

void FxEcho::process(float* stereo, int frames) noexcept {
    if (stereo == nullptr || frames <= 0 || lines_.empty()) return;
    FxDenormalGuard guard;
    const bool first = !sounded_;
    takeTargets(first);
    sounded_ = true;

    if (!mix_.ramping() && mix_.value() == 0.0f) {
        // Fully dry: the echo is off. Its lines start from silence when it is turned up again, so an
        // old tail never comes back.
        if (!stateClear_) clearState();
        feedback_.advance(frames);
        pan_.advance(frames);
        tapL_ = Tap{wantedL_, wantedL_, 0};
        tapR_ = Tap{wantedR_, wantedR_, 0};
        feed_.jump(0.0f);
        return;
    }
    stateClear_ = false;
    // Cut into the empty lines mid-wave, the input would repeat with a click.
    feed_.setTarget(1.0f, first && !soft_ ? 0 : rampFrames_);

    float* left = lines_.data();
    float* right = left + lineSize_;
    const int mask = lineSize_ - 1;
    for (int i = 0; i < frames; ++i) {
        const float mix = mix_.next();
        const float fb = feedback_.next();
        const float pan = pan_.next();
        const float feed = feed_.next();
        const float xL = stereo[2 * i];
        const float xR = stereo[2 * i + 1];
        const float inL = feed * xL;
        const float inR = feed * xR;
        const float echoL = read(left, tapL_, wantedL_);
        const float echoR = read(right, tapR_, wantedR_);

        // Each side echoes itself; with pan delay both sides enter the left line together and every
        // repeat crosses over, so even a centred (mono) sound bounces from side to side.
        const float ownL = inL + fb * echoL;
        const float ownR = inR + fb * echoR;
        const float panL = 0.5f * (inL + inR) + fb * echoR;
        const float panR = fb * echoL;
        left[write_] = ownL + pan * (panL - ownL);
        right[write_] = ownR + pan * (panR - ownR);

        // The dry part stays at full level up to half mix, so turning the echo in does not dip the
        // deck; past half the dry part gives way until only the echo is left.
        const float dry = std::min(1.0f, 2.0f - 2.0f * mix);
        stereo[2 * i] = dry * xL + mix * echoL;
        stereo[2 * i + 1] = dry * xR + mix * echoR;
        write_ = (write_ + 1) & mask;
    }
}

}  // namespace snd
