// The pictures stored with the windows and controls (slider thumbs and rails, knob face, logo,
// beat and lamp pictures, level meter background, splash and backgrounds, the pictures of the
// tap dialog's and main window's plain buttons). They are compiled into the program; the
// generator writes them as PNG files named as in assets/Resources.h.
#pragma once

#include <string>

namespace deckmora::assets {

bool writeWindowPictures(const std::string& folder);

}  // namespace deckmora::assets
