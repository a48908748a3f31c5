#pragma once
// A figure of this process from /proc/self/status, in kB: "VmRSS" (resident now), "VmHWM" (peak
// resident). 0 when the line is not there.
#include <fstream>
#include <string>

namespace bench {

inline long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

}  // namespace bench
