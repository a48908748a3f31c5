#pragma once
// Initialisation files ("[Section]" lines and "Key=Value" lines) read as the classic profile
// routines read them: sections and keys are matched without regard to case, the first matching
// key wins, blanks round keys and values and one pair of enclosing quotes are dropped, lines
// starting with ";" are comments. A missing file, section or key gives the default.
//
//   char buffer[255];
//   tk::GetPrivateProfileString("Points", "Count", "", buffer, sizeof buffer, folder + "/Shape.ini");
//   std::string v = tk::GetPrivateProfileString("Points", "X(1)", "0", path);
//
//   tk::ProfileFile f = tk::ProfileFile::load(path);   // read once, then look up many keys
//   std::string y = f.value("points", "y(1)", "");
#include <string>
#include <utility>
#include <vector>

namespace tk {

class ProfileFile {
  public:
    // A missing, unreadable or oversized file gives an empty profile (every lookup gives its default).
    static ProfileFile load(const std::string& path);
    static ProfileFile parse(const std::string& text);

    std::string value(const std::string& section, const std::string& key, const std::string& def) const;
    // Whether the key is there at all (with any value, also an empty one).
    bool contains(const std::string& section, const std::string& key) const;

  private:
    struct Entry {
        std::string section, key, value;  // section and key folded to lower case
    };
    const Entry* find(const std::string& section, const std::string& key) const;
    std::vector<Entry> entries_;
};

// The system routine's shape: copies the value (or the default) into buffer, cut to size - 1
// characters and ended with a NUL, and returns the number of characters copied. Characters of the
// buffer after the NUL are left as they were.
int GetPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                            char* buffer, int size, const std::string& path);
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& path);

}  // namespace tk
