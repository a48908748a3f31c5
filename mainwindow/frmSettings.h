#pragma once
// "Deckmora Settings": an audio buffer length and a waveform zoom box. Nothing reads its values:
// OK and Cancel only hide it, so reopening it in the same run shows them as they were left. The
// main window's "settings" link, which would show it, is hidden.
#include "platform/toolkit/CheckBox.h"
#include "platform/toolkit/ComboBox.h"
#include "platform/toolkit/CommandButton.h"
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Label.h"

class frmSettings : public tk::Form {
  public:
    frmSettings();

    // Stored settings: there are none yet; both do nothing.
    void loadSettings() {}
    void savesettings() {}

    tk::Label lblBuffer{this};
    tk::ComboBox cboBuffer{this};
    tk::CheckBox chkUseWaveFormZoom{this};
    tk::CommandButton cmdCancel{this};
    tk::CommandButton cmdOK{this};

  protected:
    void Form_Load() override;
};
