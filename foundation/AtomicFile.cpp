#include "foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {
bool writeAll(int fd, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) return false;
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return false;

    // Same folder, so the rename stays on one file system and replaces the file in one step. The
    // name is short (it fits beside a target of the longest name) and tells a left-over apart.
    std::string temp = (folder / (std::string(kSaveTempPrefix) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

namespace {
bool isTempSuffix(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// What an interrupted save leaves: ".dksave-XXXXXX", or the name earlier versions gave it,
// "." + the data file's name + ".XXXXXX" (only for the program's own data files).
bool isSaveLeftover(std::string_view name) {
    const std::string_view prefix = kSaveTempPrefix;
    if (name.size() == prefix.size() + 6 && name.substr(0, prefix.size()) == prefix)
        return isTempSuffix(name.substr(prefix.size()));
    if (name.size() < 9 || name[0] != '.' || name[name.size() - 7] != '.') return false;
    if (!isTempSuffix(name.substr(name.size() - 6))) return false;
    const std::string_view target = name.substr(1, name.size() - 8);
    const std::string_view dkm = ".dkmdef";
    return target == "playlist.dk" || target == "playlist.dk.damaged" || target == "filelist.txt" ||
           (target.size() > dkm.size() && target.substr(target.size() - dkm.size()) == dkm);
}
}  // namespace

int removeStaleSaveFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!isSaveLeftover(name) || !it->is_regular_file(typeError)) continue;
        std::error_code removeError;
        if (fs::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

std::string freeDamagedName(const std::string& path) {
    namespace fs = std::filesystem;
    constexpr std::size_t kMaxName = 255;
    const fs::path target(path);
    const std::string name = target.filename().string();
    for (int n = 1; n < 1000; ++n) {
        const std::string suffix = n == 1 ? ".damaged" : ".damaged-" + std::to_string(n);
        std::size_t keep = std::min(name.size(), kMaxName - suffix.size());
        while (keep > 0 && keep < name.size() && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80)
            --keep;
        const std::string candidate = (target.parent_path() / (name.substr(0, keep) + suffix)).string();
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
    return {};
}

std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}
