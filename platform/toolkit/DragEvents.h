#pragma once
// Drag and drop onto a control.
//
// Inside the program a control starts a drag with Drag() (Control.h), usually from its MouseMove
// handler while the left button is held; the drag follows the pointer with the source's DragIcon,
// and the control under the pointer at the release raises onDragDrop with the source and the drop
// point in its own mouse scale. A control without a handler passes the drop on to its container.
//
// From the desktop: a control whose OLEDropMode is vbOLEDropManual raises onOLEDragDrop with the
// dropped files as UTF-8 paths, in the order given, and the effects the source offers (copy 1 +
// move 2 + link 4; a file manager offering all three gives 7). The files are never reported as
// moved back to the file manager, whatever the handler leaves in Effect, so nothing is deleted.
//
//   picWaveForm.onDragDrop = [this](tk::Control& Source, float X, float Y) { picWaveForm_DragDrop(Source, X,
//   Y); }; pFileList.setOLEDropMode(tk::vbOLEDropManual); pFileList.onOLEDragDrop = [this](const
//   std::vector<std::string>& Files, int& Effect, int Button,
//                                    int Shift, float X, float Y) { pFileList_OLEDragDrop(Files, Effect); };
#include <functional>
#include <string>
#include <vector>

class QDropEvent;
class QMimeData;

namespace tk {

class Control;

inline constexpr int vbOLEDropNone = 0, vbOLEDropManual = 1;
inline constexpr int vbDropEffectNone = 0, vbDropEffectCopy = 1, vbDropEffectMove = 2, vbDropEffectLink = 4;

class DragEvents {
  public:
    virtual ~DragEvents() = default;

    std::function<void(Control& Source, float X, float Y)> onDragDrop;
    std::function<void(const std::vector<std::string>& Files, int& Effect, int Button, int Shift, float X,
                       float Y)>
        onOLEDragDrop;

    int OLEDropMode() const { return oleDropMode_; }
    void setOLEDropMode(int mode) { oleDropMode_ = mode; }

  private:
    int oleDropMode_ = vbOLEDropNone;
};

// The control being dragged inside the program, or nullptr.
Control* dragSource();

}  // namespace tk

namespace tk::detail {

// Used by Control::Drag and the control widgets.
void beginDrag(Control& source);
void cancelDrag();
void forgetDragSource(const Control* c);
// Whether the control (or the drop handling of its class) takes what is being dragged.
bool acceptsDrag(Control* owner, const QMimeData* data);
// Raises the drop event; false when the control did not take it (its container may).
bool deliverDrop(Control* owner, QDropEvent* e);
// The private format that marks a drag started inside the program.
const char* internalDragFormat();

}  // namespace tk::detail
