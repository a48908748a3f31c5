#pragma once
// Laying the skin on the program's four windows at start-up.
#include <string>

// The skin folder: the application folder followed by "/Skins/Deco", built at each use.
std::string skinFolder();

// Lays the main window's frame with its stored (default) settings. A missing or unreadable skin
// file throws its tk::Error.
void skinMainWindow();
// Sets the skin properties of the mixer, both decks and the main window and lays their frames.
// Every window is tried; the first skin file error is thrown at the end.
void skinAllWindows();
