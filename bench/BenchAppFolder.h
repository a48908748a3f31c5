#pragma once
// A benchmark's application folder: the skin and button pictures of the built one (which the
// windows need) copied into `folder`, which becomes the program's application folder.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/AppPath.h"
#include "platform/toolkit/AppFolder.h"

inline void useBenchAppFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    // The built application folder: DECKMORA_APP_DIR, else ../app beside the benchmark.
    const char* env = std::getenv("DECKMORA_APP_DIR");
    const fs::path built = env ? fs::path(env) : fs::canonical("/proc/self/exe").parent_path() / "../app";
    for (const char* sub : {"Skins", "images"})
        fs::copy(built / sub, fs::path(folder) / sub, fs::copy_options::recursive);
    setAppPath(folder);
    tk::setAppFolder(folder);
}
