/*
 * Reads an initialisation file into a flat list of entries, each holding its section, key and
 * value, and answers lookups by a linear search for the first match. load reads the whole file and
 * hands the text to parse. parse folds section and key names to lower case once, so find only has
 * to fold the query. Both GetPrivateProfileString forms reload the file on every call.
 */
#include "platform/toolkit/ProfileFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tk {
namespace {
// A point file or a settings file is a few kilobytes; anything this large is not one.
constexpr std::streamoff kMaxFileBytes = 64LL * 1024 * 1024;

// Folds ASCII letters only; other bytes, such as those of UTF-8 text, are left as they are.
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    const char* blanks = " \t\r\n\v\f";
    const size_t a = s.find_first_not_of(blanks);
    if (a == std::string::npos) return {};
    const size_t b = s.find_last_not_of(blanks);
    return s.substr(a, b - a + 1);
}

// Drops one pair of matching quotes: 'abc' becomes abc, while "abc' keeps both marks and a single
// quote character is kept because the size must be at least 2.
std::string unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}
}  // namespace

ProfileFile ProfileFile::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure; that case, like an oversized file, yields an empty profile rather
    // than a partial one.
    if (size < 0 || size > kMaxFileBytes) return {};
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    if (!in.read(text.data(), size)) return {};
    return parse(text);
}

ProfileFile ProfileFile::parse(const std::string& raw) {
    ProfileFile f;
    std::string text = raw;
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    // A NUL ends the text as it ends a C string.
    text.resize(std::strlen(text.c_str()));
    std::istringstream lines(text);
    std::string line, section;
    bool inSection = false;
    // Lines before the first section header are skipped; a header repeated later adds entries
    // under the same name, and find still returns the earliest one.
    while (std::getline(lines, line)) {
        line = trim(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            const size_t close = line.find(']');
            // Without a closing bracket the rest of the line is the name: "[Points" gives points.
            section = lower(trim(line.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
            inSection = true;
            continue;
        }
        const size_t eq = line.find('=');
        // A line without '=' is ignored; with several, the first one splits key from value, so
        // a=b=c gives key a and value b=c.
        if (!inSection || eq == std::string::npos) continue;
        std::string key = lower(trim(line.substr(0, eq)));
        if (key.empty()) continue;
        f.entries_.push_back({section, std::move(key), unquote(trim(line.substr(eq + 1)))});
    }
    return f;
}

const ProfileFile::Entry* ProfileFile::find(const std::string& section, const std::string& key) const {
    const std::string s = lower(trim(section)), k = lower(trim(key));
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.section == s && e.key == k; });
    return it == entries_.end() ? nullptr : &*it;
}

std::string ProfileFile::value(const std::string& section, const std::string& key,
                               const std::string& def) const {
    const Entry* e = find(section, key);
    return e ? e->value : def;
}

bool ProfileFile::contains(const std::string& section, const std::string& key) const {
    return find(section, key) != nullptr;
}

int GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                            char* buffer, int size, const std::string& path) {
    if (!buffer || size <= 0) return 0;
    const std::string v = GetPrivateProfileString(section, key, def, path);
    // The copy is cut to leave room for the NUL: with size 4 and value Count, n is 3 and the
    // buffer holds Cou and a NUL.
    const int n = static_cast<int>(std::min<size_t>(v.size(), static_cast<size_t>(size - 1)));
    std::memcpy(buffer, v.data(), static_cast<size_t>(n));
    buffer[n] = '\0';
    return n;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& path) {
    return ProfileFile::load(path).value(section, key, def);
}

}  // namespace tk
