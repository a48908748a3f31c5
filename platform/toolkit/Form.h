#pragma once
// A window: a borderless tool window (no system frame, no task-bar entry) whose members are its
// controls. Placed in screen twips. Override Form_Load for the window's load sequence (run once by
// Load() or the first Show()) and Form_Unload for its unload handling, which runs whenever the
// window is closed: by Unload(), by its frame's close button, or by the window system.
//
//   class frmBPM : public tk::Form {
//   public:
//       frmBPM() { Move(0, 0, 4500, 3000); Caption("Tap"); }
//   protected:
//       void Form_Load() override { ... }
//       void Form_Unload(int& Cancel) override { ... }   // Cancel = 1 keeps it open
//   };
#include <string>

#include "platform/toolkit/MouseEvents.h"
#include "platform/toolkit/Surface.h"

class QEventLoop;

namespace tk {

inline constexpr int vbNormal = 0, vbMinimized = 1, vbMaximized = 2;

class Form : public Surface, public MouseEvents {
  public:
    Form();
    ~Form() override;

    const std::string& Caption() const { return caption_; }
    void Caption(const std::string& text);

    // Runs Form_Load the first time.
    void Load();
    bool isLoaded() const { return loaded_; }
    // Shows the window (loading it first); modal runs until the window is hidden or unloaded.
    void Show(bool modal = false);
    void Hide();
    void setVisible(bool v) override;
    // Runs the unload handling; unless it cancels, the window is hidden and counts as unloaded.
    // True when the window was unloaded.
    bool Unload();

    int WindowState() const;
    void setWindowState(int state);

    void widgetMouseDown(int button, int shift, double x, double y) override;
    void widgetMouseMove(int button, int shift, double x, double y) override;
    void widgetMouseUp(int button, int shift, double x, double y) override;
    void widgetDblClick(int button, int shift, double x, double y) override;
    bool widgetClose() override;
    void widgetActivated() override;

  protected:
    virtual void Form_Load() {}
    virtual void Form_Unload(int& /*Cancel*/) {}

  private:
    std::string caption_;
    bool loaded_ = false;
    bool unloading_ = false;
    QEventLoop* modalLoop_ = nullptr;
};

}  // namespace tk
