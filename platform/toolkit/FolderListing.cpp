/*
 * Reads folders for the list controls with std::filesystem and Qt. entries lists one folder, skips
 * dot-names unless hidden files are asked for, skips entries whose type cannot be read, then
 * sorts. normalFolder, canList and folderChain give the absolute, slash-separated form with no
 * trailing slash that the controls keep and test. startFolder and homeFolder pick where a list
 * starts, and matchesPattern applies the ";"-separated wildcards.
 */
#include "platform/toolkit/FolderListing.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace tk::detail {
namespace {

void sortNames(std::vector<std::string>& v) {
    std::sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        const int c =
            QString::compare(QString::fromStdString(a), QString::fromStdString(b), Qt::CaseInsensitive);
        // Names equal without regard to case fall back to byte order, so "A" sorts before "a".
        return c != 0 ? c < 0 : a < b;
    });
}

std::vector<std::string> entries(const std::string& folder, bool wantFolders, bool hidden) {
    std::vector<std::string> names;
    // directory_iterator without an error code throws on a folder it cannot open; the callers
    // catch that.
    for (const fs::directory_entry& e : fs::directory_iterator(fs::path(folder))) {
        const std::string name = e.path().filename().string();
        if (!hidden && !name.empty() && name[0] == '.') continue;
        std::error_code ec;
        const bool isDir = e.is_directory(ec);
        // An entry whose type cannot be read is skipped rather than failing the whole listing.
        if (ec) continue;
        // Files must be regular, so links to folders count as folders and devices or sockets are
        // left out.
        if (wantFolders ? isDir : (!isDir && e.is_regular_file(ec) && !ec)) names.push_back(name);
    }
    sortNames(names);
    return names;
}

}  // namespace

std::string normalFolder(const std::string& path) {
    // Empty stays empty, which canList rejects.
    if (path.empty()) return {};
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    if (ec) p = fs::path(path);
    // A path that cannot be made absolute is used as given. Example: "/home/u/../a/" becomes
    // "/home/a".
    std::string s = p.lexically_normal().generic_string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool canList(const std::string& folder) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(fs::path(folder), ec) || ec) return false;
    // Being a directory is not enough: it must also open for reading.
    fs::directory_iterator it(fs::path(folder), ec);
    return !ec;
}

std::vector<std::string> subFolders(const std::string& folder) {
    return entries(folder, true, false);
}

std::vector<std::string> files(const std::string& folder, bool hidden) {
    return entries(folder, false, hidden);
}

std::vector<std::string> folderChain(const std::string& folder) {
    std::vector<std::string> chain{"/"};
    std::string acc;
    // Example: "/home/u" gives {"/", "/home", "/home/u"}; "/" gives just {"/"}.
    for (const fs::path& part : fs::path(folder).relative_path()) {
        acc += "/" + part.string();
        chain.push_back(acc);
    }
    return chain;
}

std::string homeFolder() {
    const std::string h = normalFolder(QDir::homePath().toStdString());
    return canList(h) ? h : "/";
}

std::string startFolder() {
    std::error_code ec;
    const fs::path current = fs::current_path(ec);
    // An unreadable current folder falls back to home, and an unreadable home to "/".
    const std::string c = ec ? std::string() : normalFolder(current.string());
    return canList(c) ? c : homeFolder();
}

bool matchesPattern(const std::string& name, const std::string& patterns) {
    const QString n = QString::fromStdString(name);
    for (const QString& piece : QString::fromStdString(patterns).split(';', Qt::SkipEmptyParts)) {
        const QString p = piece.trimmed();
        if (p.isEmpty()) continue;
        // "*" and "*.*" match every name, even one without a dot.
        if (p == "*" || p == "*.*") return true;
        // Qt's wildcard conversion anchors the pattern to the whole name.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                    QRegularExpression::CaseInsensitiveOption);
        if (re.match(n).hasMatch()) return true;
    }
    return false;
}

}  // namespace tk::detail
