#pragma once
// Folder reading shared by the folder, file and drive lists. Used only inside platform/toolkit.
#include <string>
#include <vector>

namespace tk::detail {

// Absolute, normalised, "/" separated, no trailing separator except for "/". Empty stays empty.
std::string normalFolder(const std::string& path);
// True when path is a folder that can be listed.
bool canList(const std::string& folder);
// Entries of a folder in name order without regard to case. Hidden ones (".name") only when
// hidden is set. Throws std::filesystem errors when it cannot be listed.
std::vector<std::string> subFolders(const std::string& folder);
std::vector<std::string> files(const std::string& folder, bool hidden);
// The folders from "/" down to folder.
std::vector<std::string> folderChain(const std::string& folder);
// The user's home folder ("/" when there is none).
std::string homeFolder();
// Where the folder and file lists start: the process's current folder, or the home folder when
// the current one cannot be listed (removed, or closed to the user).
std::string startFolder();
// Case-insensitive wildcard match against a ";"-separated pattern list ("*.mp3;*.ogg");
// empty pieces are skipped; "*" and "*.*" match every name.
bool matchesPattern(const std::string& name, const std::string& patterns);

}  // namespace tk::detail
