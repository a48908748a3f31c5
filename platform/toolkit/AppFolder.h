#pragma once
// Where run-time files are found. Paths the windows build with "\" (appFolder() + "\images\Plus.bmp")
// are found with "/" and without regard to the case of each name, so "\images\Plus.bmp" and
// "images/plus.bmp" are one file.
#include <string>

namespace tk {

// The program's own folder: foundation's appPath() (the executable's folder unless a test set
// another one).
std::string appFolder();
void setAppFolder(const std::string& folder);

// The path with every "\" turned into "/".
std::string toNativeSeparators(const std::string& path);

// The existing file or folder that the path names, matching each name without regard to case
// (an exact match wins). Empty when nothing matches.
std::string findFile(const std::string& path);

}  // namespace tk
