#pragma once
// Starting an outside program and opening a web page, as the shell's "open" verb does.
#include <string>

namespace sys {

// Starts the program at path with nothing passed, without waiting for it. A missing or
// unstartable program fails quietly: the result says whether it started.
bool shellOpenProgram(const std::string& path);

// Opens the page in the desktop's browser; false when nothing could open it.
bool openWebPage(const std::string& url);

}  // namespace sys
