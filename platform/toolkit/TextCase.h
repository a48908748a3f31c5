#pragma once
// Letter case of a text as the desktop's proper-case conversion makes it, for every letter the
// character tables know (not only the plain ASCII ones). Texts are UTF-8.
#include <string>

namespace tk {

// Each word's first letter upper case, the others lower case; words end at blanks and control
// characters. A text that is not UTF-8 is read as the list view shows it.
std::string properCase(const std::string& text);

}  // namespace tk
