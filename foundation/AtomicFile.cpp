#include "foundation/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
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

// The bytes in a new temporary file beside `path`, flushed to the disk: its name, or "" when
// that failed (and then nothing is left behind).
std::string writeBeside(const std::string& path, std::string_view bytes) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    if (target.filename().empty()) return {};
    std::error_code ec;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) return {};

    // Same folder, so the rename stays on one file system and replaces the file in one step. The
    // name is short (it fits beside a target of the longest name) and tells a left-over apart.
    std::string temp = (folder / (std::string(kSaveTempPrefix) + "XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return {};
    bool ok = ::fchmod(fd, 0644) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) return temp;
    ::unlink(temp.c_str());
    return {};
}
}  // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temp = writeBeside(path, bytes);
    if (temp.empty()) return false;
    if (::rename(temp.c_str(), path.c_str()) == 0) return true;
    ::unlink(temp.c_str());
    return false;
}

KeptWrite writeFileAtomicallyKeeping(const std::string& path, std::string_view bytes,
                                     const std::string& aside) {
    const std::string temp = writeBeside(path, bytes);
    if (temp.empty()) return KeptWrite::NotWritten;
    auto putInPlace = [&] {
        if (::rename(temp.c_str(), path.c_str()) == 0) return true;
        ::unlink(temp.c_str());
        return false;
    };
    // A second name for the old file, then the new one over the first: at every moment the file's
    // name holds either the old bytes or the new ones.
    if (::link(path.c_str(), aside.c_str()) == 0) {
        if (putInPlace()) return KeptWrite::Written;
        ::unlink(aside.c_str());
        return KeptWrite::NotWritten;
    }
    const int why = errno;
    if (why == ENOENT) return putInPlace() ? KeptWrite::Written : KeptWrite::NotWritten;  // nothing to keep
    if (why == EPERM || why == EOPNOTSUPP || why == EMLINK) {
        // A file system without hard links: moved aside, and put back should the new one not go in.
        if (::rename(path.c_str(), aside.c_str()) != 0) {
            ::unlink(temp.c_str());
            return KeptWrite::NotKept;
        }
        if (putInPlace()) return KeptWrite::Written;
        ::rename(aside.c_str(), path.c_str());
        return KeptWrite::NotWritten;
    }
    ::unlink(temp.c_str());
    return KeptWrite::NotKept;
}

namespace {
bool isTempSuffix(std::string_view s) {
    if (s.size() != 6) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// A search's list being written: "filelist.txt." + digits and dots + ".part".
bool isSearchListPart(std::string_view name) {
    const std::string_view head = "filelist.txt.", tail = ".part";
    if (name.size() <= head.size() + tail.size() || name.substr(0, head.size()) != head ||
        name.substr(name.size() - tail.size()) != tail)
        return false;
    const std::string_view middle = name.substr(head.size(), name.size() - head.size() - tail.size());
    return std::all_of(middle.begin(), middle.end(),
                       [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); }) &&
           std::isdigit(static_cast<unsigned char>(middle.front()));
}

// What an interrupted save leaves: ".dksave-XXXXXX", or the name earlier versions gave it,
// "." + the data file's name + ".XXXXXX" (only for the program's own data files), and the list
// of a search that an exit cut short.
bool isSaveLeftover(std::string_view name) {
    if (isSearchListPart(name)) return true;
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

// Another copy of the program on the same folder is writing the file (see holdWhileWriting).
bool heldByAnother(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}
}  // namespace

int holdWhileWriting(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int removeStaleSaveFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (!isSaveLeftover(name) || !it->is_regular_file(typeError) || heldByAnother(it->path().string()))
            continue;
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

std::optional<FileStamp> fileStamp(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                     static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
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
