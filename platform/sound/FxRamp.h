#pragma once
// A parameter value that glides to its target in a fixed number of frames, so a knob turned while
// the deck plays changes the sound without a click. Mixing thread only.

namespace snd {

class FxRamp {
  public:
    void jump(float v) noexcept {
        value_ = target_ = v;
        left_ = 0;
    }
    // A target equal to the current one keeps a running glide as it is.
    void setTarget(float t, int frames) noexcept {
        if (t == target_) return;
        target_ = t;
        if (frames <= 0) {
            jump(t);
            return;
        }
        step_ = (target_ - value_) / static_cast<float>(frames);
        left_ = frames;
    }
    float next() noexcept {
        if (left_ > 0) {
            // The last step lands on the target exactly, so a neutral target is bit-exact.
            if (--left_ == 0)
                value_ = target_;
            else
                value_ += step_;
        }
        return value_;
    }
    void advance(int frames) noexcept {
        if (left_ <= 0) return;
        if (frames >= left_) {
            value_ = target_;
            left_ = 0;
        } else {
            value_ += step_ * static_cast<float>(frames);
            left_ -= frames;
        }
    }
    bool ramping() const noexcept { return left_ > 0; }
    float value() const noexcept { return value_; }
    float target() const noexcept { return target_; }

  private:
    float value_ = 0.0f;
    float target_ = 0.0f;
    float step_ = 0.0f;
    int left_ = 0;
};

// Every glide takes this long: short enough to follow a knob, long enough to hide the step.
inline constexpr float kFxRampSeconds = 0.03f;

}  // namespace snd
