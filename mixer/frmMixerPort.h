/*
 * Adapts the mixer window to the MixerPort interface: each override forwards to a frmMixer
 * procedure or control, and the port holds nothing of its own but a reference to that window.
 */
#pragma once
// The mixer's port (mixer/MixerPort.h), answered by the mixer window.
#include "mixer/MixerPort.h"

class frmMixer;

class frmMixerPort final : public MixerPort {
  public:
    explicit frmMixerPort(frmMixer& mixer) : m(mixer) {}

    void applyVolumes() override;
    void applyMonitorVolume() override;
    void applyMonitorMode() override;
    void wakeMeters() override;
    bool autoMix() const override;
    std::int32_t overlapTime() const override;
    void crossfadeFrom(int deck) override;
    void fadeOut(int deck) override;
    bool locked(int deck) const override;
    void setLocked(int deck, bool on) override;
    void lockClick(int deck) override;
    void beatSync(int deck) override;
    void beatLampsOff(int deck) override;
    void showBeat(int deck, int beat) override;
    void laySkin(const std::string& folder, std::unique_ptr<tk::Error>& firstError) override;
    void show() override;
    double left() const override;
    double width() const override;
    double height() const override;
    void moveTo(double left, double top) override;

  private:
    // A reference, so the mixer window must outlive this port.
    frmMixer& m;
};
