#pragma once
// Reading and writing whole data files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Replaces (or creates) the file with exactly these bytes: they go to a temporary file in the same
// folder, which is flushed and then renamed over the file, so a crash or a full disk mid-write
// leaves the previous file intact. The folder is never created. False on any failure, and then
// nothing has changed.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Temporary files of writeFileAtomically are named this followed by six random characters.
inline constexpr const char* kSaveTempPrefix = ".dksave-";

// Removes what saves interrupted by a crash or a kill left in the folder: their temporary files
// (also those of the names earlier versions used for the data files). The number removed.
int removeStaleSaveFiles(const std::string& folder);

// A file that could not be read is moved aside under this name rather than written over: the
// first of path + ".damaged", ".damaged-2", ... ".damaged-999" that names nothing yet. When that
// would pass the file system's 255 bytes, the file name's start is kept (whole UTF-8 characters).
// Empty when every one is taken.
std::string freeDamagedName(const std::string& path);

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path);
