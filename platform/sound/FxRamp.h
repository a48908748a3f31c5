#pragma once
// A parameter value that glides to its target in a fixed number of frames, so a knob turned while
// the deck plays changes the sound without a click. Mixing thread only.

namespace snd {

class FxRamp {
  public:
    void jump(float v) noexcept {
        m_value = m_target = v;
        m_left = 0;
    }
    // A target equal to the current one keeps a running glide as it is.
    void setTarget(float t, int frames) noexcept {
        if (t == m_target) return;
        m_target = t;
        if (frames <= 0) {
            jump(t);
            return;
        }
        m_step = (m_target - m_value) / static_cast<float>(frames);
        m_left = frames;
    }
    float next() noexcept {
        if (m_left > 0) {
            // The last step lands on the target exactly, so a neutral target is bit-exact.
            if (--m_left == 0)
                m_value = m_target;
            else
                m_value += m_step;
        }
        return m_value;
    }
    void advance(int frames) noexcept {
        if (m_left <= 0) return;
        if (frames >= m_left) {
            m_value = m_target;
            m_left = 0;
        } else {
            m_value += m_step * static_cast<float>(frames);
            m_left -= frames;
        }
    }
    bool ramping() const noexcept { return m_left > 0; }
    float value() const noexcept { return m_value; }
    float target() const noexcept { return m_target; }

  private:
    float m_value = 0.0f;
    float m_target = 0.0f;
    float m_step = 0.0f;
    int m_left = 0;
};

// Every glide takes this long: short enough to follow a knob, long enough to hide the step.
inline constexpr float kFxRampSeconds = 0.03f;

}  // namespace snd
