#pragma once
// Base of the skinned controls (components): a surface of its own placed in a window, with the
// component's life cycle. The constructor is the creation step. Then the host either treats it as a
// newly placed instance (InitProperties) or hands it its stored properties (ReadProperties);
// WriteProperties stores them again. Resizes from the host (Move, setWidth, ...) run
// UserControl_Resize; each showing runs UserControl_Show; mouse input on the surface arrives in
// the UserControl_Mouse* hooks in the surface's ScaleMode. A component declares its own public
// events as std::function members.
//
//   vexSlider sldXFader{this};
//   sldXFader.ReadProperties(bag);            // stored design data, no events
//   sldXFader.Move(960, 6120, 2070, 465);
//   sldXFader.onValueChanged = [this] { sldXFader_valueChanged(); };
#include "platform/toolkit/PropertyBag.h"
#include "platform/toolkit/Surface.h"

namespace tk {

class UserControl : public Surface {
  public:
    explicit UserControl(Control* parent);

    virtual void InitProperties() {}
    virtual void ReadProperties(const PropertyBag& /*bag*/) {}
    virtual void WriteProperties(PropertyBag& /*bag*/) {}

    void widgetMouseDown(int button, int shift, double x, double y) override;
    void widgetMouseMove(int button, int shift, double x, double y) override;
    void widgetMouseUp(int button, int shift, double x, double y) override;
    void widgetShown() override;
    void widgetHidden() override;

  protected:
    virtual void UserControl_Resize() {}
    virtual void UserControl_Show() {}
    virtual void UserControl_Hide() {}
    virtual void UserControl_MouseDown(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void UserControl_MouseMove(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    virtual void UserControl_MouseUp(int /*Button*/, int /*Shift*/, float /*X*/, float /*Y*/) {}
    // Tells the host's designer that a stored property changed; nothing to do at run time.
    void PropertyChanged(const std::string& /*name*/) {}

    void sizeChanged() override;
};

}  // namespace tk
