#pragma once
// A figure of this process from /proc/self/status, in kB: "VmRSS" (resident now), "VmHWM" (peak
// resident). 0 when the line is not there.
#include <dirent.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace bench {

inline long statusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
    return 0;
}

// Minor and major page faults and CPU time (user and system, in clock ticks) of this process's
// threads, summed by thread name.
struct Faults {
    unsigned long minor = 0, major = 0;
    unsigned long ticks = 0;
};
inline std::map<std::string, Faults> threadFaults() {
    std::map<std::string, Faults> byName;
    DIR* d = opendir("/proc/self/task");
    if (!d) return byName;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream f(std::string("/proc/self/task/") + e->d_name + "/stat");
        std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        const auto open = s.find('('), close = s.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        std::istringstream rest(s.substr(close + 2));
        std::string skip;
        Faults t;
        // state ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime stime
        for (int i = 0; i < 7; ++i) rest >> skip;
        unsigned long utime = 0, stime = 0;
        rest >> t.minor >> skip >> t.major >> skip >> utime >> stime;
        Faults& sum = byName[s.substr(open + 1, close - open - 1)];
        sum.minor += t.minor;
        sum.major += t.major;
        sum.ticks += utime + stime;
    }
    closedir(d);
    return byName;
}

}  // namespace bench
