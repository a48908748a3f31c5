#pragma once
// ID3v1 tags: the fixed 128-byte block at the very end of an mp3 file that begins with "TAG".
// readID3Tag keeps the last tag read successfully in one module-level record; the playlist takes
// the artist, genre and comment from it.
#include <cstdint>
#include <string>
#include <vector>

// The 125 bytes after the marker. Text fields are always their full width, padding included
// (NULs or spaces, as the writer padded them), in the file's own 8-bit code page.
struct ID3v1Tag {
    static constexpr std::size_t kTextWidth = 30;
    static constexpr std::size_t kYearWidth = 4;
    std::string title = std::string(kTextWidth, '\0');
    std::string artist = std::string(kTextWidth, '\0');
    std::string album = std::string(kTextWidth, '\0');
    std::string year = std::string(kYearWidth, '\0');
    std::string comment = std::string(kTextWidth, '\0');
    std::uint8_t genre = 0;
};

// True when the file's last 128 bytes begin with "TAG" (case-sensitive); the tag is then in
// currentID3Tag(). Any failure (no such file, shorter than 128 bytes) gives false and leaves the
// record as it was.
bool readID3Tag(const std::string& path);
// The last tag read successfully.
const ID3v1Tag& currentID3Tag();
// Writes tag as the file's tag: over an existing one, else appended (the file grows by 128 bytes).
// Fields are cut or NUL-padded to their widths. Nothing happens when the file cannot be opened.
void writeID3Tag(const std::string& path, const ID3v1Tag& tag);

// The 148 genre names, numbered 0 to 147.
const std::vector<std::string>& genreNames();
// Name of genre number g: its table entry for 0..147, "Pop" for 148..255.
std::string genreName(std::uint8_t g);
// A tag text field (8-bit code page, one byte per character) as UTF-8, all its characters kept.
std::string id3Text(const std::string& field);
