#pragma once
// Ends a control once the event now being handled is over, so a control may remove itself (or
// its siblings) from inside one of its own events. Until then it is hidden and takes no input.
//
//   tk::disposeLater(std::move(img_Icon[3]));
#include <memory>

namespace tk {

class Control;

void disposeLater(std::unique_ptr<Control> c);

}  // namespace tk
