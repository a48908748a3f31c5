#pragma once
// The text of the playlist file "playlist.dk": the rows' paths, each followed by "|", in a
// DesEnvelope with the data-file key. No toolkit here: the fuzz target reads files through it too.
#include <cstdint>
#include <string>
#include <vector>

class clsDes;

struct StoredPaths {
    std::vector<std::string> paths;  // every piece before the last "|", in order
    bool whole = false;              // the envelope was whole and nothing followed the last "|"
};

// Opens a playlist file's bytes. A damaged file (its length field 0, negative or disagreeing with
// its size, or text after the last "|") still gives every complete path its whole blocks hold:
// each piece before a "|" that can be a path (see clsDes::OpenEnvelope).
StoredPaths playlistPaths(clsDes& des, std::vector<std::uint8_t> bytes);
