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

// What writeFileAtomicallyKeeping did.
enum class KeptWrite {
    Written,     // the new bytes are in place and the old file is under its other name
    NotWritten,  // the new bytes could not be written: the old file is as it was, under its own name
    NotKept,     // the old file could not be given its other name: nothing has changed
};

// As writeFileAtomically, and the file it replaces is kept as `aside` (a name in the same folder
// that names nothing yet). The old file keeps its own name until the new bytes are whole on the
// disk, so a full disk leaves it where the next reader looks for it.
KeptWrite writeFileAtomicallyKeeping(const std::string& path, std::string_view bytes,
                                     const std::string& aside);

// Temporary files of writeFileAtomically are named this followed by six random characters.
inline constexpr const char* kSaveTempPrefix = ".dksave-";

// Removes what saves interrupted by a crash or a kill left in the folder: their temporary files
// (also those of the names earlier versions used for the data files) and the lists of searches
// ("filelist.txt.<numbers>.part"), except those another copy of the program holds (below). The
// number removed.
int removeStaleSaveFiles(const std::string& folder);

// Marks the file (made already) as being written by this process for as long as the descriptor
// given back is open, so that removeStaleSaveFiles of another copy of the program leaves it: -1
// when it could not be marked. The mark goes with the process, however it ends.
int holdWhileWriting(const std::string& path);

// A file that could not be read is moved aside under this name rather than written over: the
// first of path + ".damaged", ".damaged-2", ... ".damaged-999" that names nothing yet. When that
// would pass the file system's 255 bytes, the file name's start is kept (whole UTF-8 characters).
// Empty when every one is taken.
std::string freeDamagedName(const std::string& path);

// Which file a name stood for, and as it was then: equal stamps are the same bytes, as far as the
// file system tells (a save by writeFileAtomically makes a new file, a write in place changes its
// size or time). Nothing when the name names nothing.
struct FileStamp {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
std::optional<FileStamp> fileStamp(const std::string& path);

// The whole file as bytes, or nothing when it cannot be read.
std::optional<std::vector<std::uint8_t>> readFileBytes(const std::string& path);
