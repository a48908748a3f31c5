/*
 * Resolves the application folder: a non-empty override from setAppPath, guarded by a mutex, else
 * the executable's folder read once from /proc/self/exe; appFile appends "/" and a name.
 */
#include "foundation/AppPath.h"

#include <filesystem>
#include <mutex>
#include <system_error>

namespace {
std::mutex g_mutex;
std::string g_override;

std::string executableFolder() {
    // Read once per run; a failed read stays empty for the rest of it.
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : exe.parent_path().string();
    }();
    return folder;
}
}  // namespace

std::string appPath() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.empty()) return g_override;
    }
    return executableFolder();
}

void setAppPath(const std::string& path) {
    // Trailing slashes are dropped ("/data//" becomes "/data"), but a lone "/" is kept.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    std::lock_guard lock(g_mutex);
    g_override = std::move(p);
}

std::string appFile(std::string_view name) {
    std::string p = appPath();
    p += '/';
    p += name;
    return p;
}
