#pragma once
// The splash window of the start-up: a picture and one line of progress text. It has no code of
// its own; the main window's load sequence writes the text.
#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Label.h"

class frmLoading : public tk::Form {
  public:
    frmLoading();

    tk::Image imgSplash{this};
    tk::Label lblMessage{this};
    tk::Label lblWeb{this};
};
