#pragma once
// The application folder: every data file the program reads or writes is found relative to it.

#include <string>
#include <string_view>

// The folder of the running executable (from /proc/self/exe, never the working directory),
// without a trailing "/". Empty only if the executable's path cannot be read.
std::string appPath();

// Points appPath() at another folder (tests use a temporary one). An empty text goes back to
// the executable's folder.
void setAppPath(const std::string& path);

// appPath() + "/" + name, for example appFile("trackdata/") or appFile("playlist.dk").
std::string appFile(std::string_view name);
