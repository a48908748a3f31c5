/*
 * Adapts one deck window to DeckPort: each override forwards to the frmPlayer it was built with,
 * reading that deck's state or controls or calling its procedures, so the mixer, the main window
 * and the other deck can reach it without seeing frmPlayer.
 */
#pragma once
// The deck's port (deck/DeckPort.h), answered by the deck window it belongs to.
#include "deck/DeckPort.h"

class frmPlayer;

class frmPlayerPort final : public DeckPort {
  public:
    // Only a reference is kept, so the deck window has to outlive its port.
    explicit frmPlayerPort(frmPlayer& deck) : d(deck) {}

    bool loaded() const override;
    std::string trackPath() const override;
    bool playing() const override;
    void loadTrack(const std::string& path) override;
    void playPause() override;
    bool saveTrackData() override;
    void setVolume(std::int16_t volume) override;
    void setMonitorVolume(std::int16_t volume) override;
    float leftLevel() override;
    float rightLevel() override;
    int fadeSpeed() const override;
    void setAutoFadeCueOut(bool autoMix) override;
    Tempo tempo() const override;
    void matchPitch(int sliderValue) override;
    void startLockLamp(std::int32_t intervalMs) override;
    void stopLockLamp() override;
    std::string tempoLibraryFile() const override;
    void reopenEngines() override;
    void closeEngines() override;
    void stopForExit() override;
    void disableEffects() override;
    void laySkin(const std::string& folder, std::unique_ptr<tk::Error>& firstError) override;
    void show() override;
    double left() const override;
    double width() const override;
    double height() const override;
    void moveTo(double left, double top) override;

  private:
    // Every call goes through this one deck; a port never changes decks.
    frmPlayer& d;
};
