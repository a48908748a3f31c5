/*
 * Reads and writes the 128-byte ID3v1 block at the end of a file: the three-byte "TAG" marker
 * followed by a 125-byte body of fixed-width fields and one genre byte. readID3Tag fills a single
 * function-local record that currentID3Tag returns, replacing it only when a whole tag has been
 * read. writeID3Tag builds the body with tagBody and writes it over an existing tag or appends a
 * new one. Genre names are split once from one bar-separated text, and id3Text turns a field's
 * bytes into UTF-8.
 */
#include "mainwindow/ID3.h"

#include <fstream>

namespace {

constexpr std::streamoff kTagSize = 128;

// Created on first use, so asking for the tag before any successful read gives all-NUL fields and
// genre 0.
ID3v1Tag& record() {
    static ID3v1Tag tag;
    return tag;
}

const char* const kGenreText =
    "Blues|Classic Rock|Country|Dance|Disco|Funk|Grunge|Hip-Hop|Jazz|Metal|New Age|Oldies|Other|Pop|R&B|Rap|"
    "Reggae|Rock|Techno|Industrial|Alternative|Ska|Death Metal|Pranks|Soundtrack|Euro-Techno|Ambient|Trip "
    "Hop|Vocal|Jazz+Funk|Fusion|Trance|Classical|Instrumental|Acid|House|Game|Sound Clip|Gospel|Noise|Alt. "
    "Rock|Bass|Soul|Punk|Space|Meditative|Instrumental Pop|Instrumental "
    "Rock|Ethnic|Gothic|Darkwave|Techno-Industrial|Electronic|Pop-Folk|Eurodance|Dream|Southern "
    "Rock|Comedy|Cult|Gangsta Rap|Top 40|Christian Rap|Pop/Punk|Jungle|Native American|Cabaret|New "
    "Wave|Phychedelic|Rave|Showtunes|Trailer|Lo-Fi|Tribal|Acid Punk|Acid Jazz|Polka|Retro|Musical|Rock & "
    "Roll|Hard Rock|Folk|Folk/Rock|National Folk|Swing|Fast-Fusion|Bebob|Latin|Revival|Celtic|Blue "
    "Grass|Avantegarde|Gothic Rock|Progressive Rock|Psychedelic Rock|Symphonic Rock|Slow Rock|Big "
    "Band|Chorus|Easy Listening|Acoustic|Humour|Speech|Chanson|Opera|Chamber Music|Sonata|Symphony|Booty "
    "Bass|Primus|Porn Groove|Satire|Slow Jam|Club|Tango|Samba|Folklore|Ballad|power Ballad|Rhythmic "
    "Soul|Freestyle|Duet|Punk Rock|Drum Solo|A Capella|Euro-House|Dance Hall|Goa|Drum & "
    "Bass|Club-House|Hardcore|Terror|indie|Brit Pop|Negerpunk|Polsk Punk|Beat|Christian Gangsta Rap|Heavy "
    "Metal|Black Metal|Crossover|Comteporary Christian|Christian Rock|Merengue|Salsa|Trash "
    "Metal|Anime|JPop|Synth Pop";

// Cuts to width, then pads with NULs; "Artist" at width 30 becomes 6 characters followed by 24
// NULs.
std::string fixedWidth(const std::string& text, std::size_t width) {
    std::string out = text.substr(0, width);
    out.resize(width, '\0');
    return out;
}

// 4 × 30 + 4 + 1 = 125 bytes, which is 128 less the three marker bytes.
std::string tagBody(const ID3v1Tag& tag) {
    std::string body =
        fixedWidth(tag.title, ID3v1Tag::kTextWidth) + fixedWidth(tag.artist, ID3v1Tag::kTextWidth) +
        fixedWidth(tag.album, ID3v1Tag::kTextWidth) + fixedWidth(tag.year, ID3v1Tag::kYearWidth) +
        fixedWidth(tag.comment, ID3v1Tag::kTextWidth);
    body.push_back(static_cast<char>(tag.genre));
    return body;
}

}  // namespace

bool readID3Tag(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A file shorter than 128 bytes returns false before anything is read, so the record keeps its
    // previous tag.
    if (size < kTagSize) return false;
    in.seekg(size - kTagSize);
    char block[kTagSize];
    if (!in.read(block, kTagSize)) return false;
    if (block[0] != 'T' || block[1] != 'A' || block[2] != 'G') return false;
    const std::string body(block + 3, block + kTagSize);
    ID3v1Tag tag;
    std::size_t at = 0;
    // Offsets in the body are title 0, artist 30, album 60, year 90, comment 94 and genre 124, the
    // last byte of the 125.
    for (std::string* field : {&tag.title, &tag.artist, &tag.album}) {
        *field = body.substr(at, ID3v1Tag::kTextWidth);
        at += ID3v1Tag::kTextWidth;
    }
    tag.year = body.substr(at, ID3v1Tag::kYearWidth);
    at += ID3v1Tag::kYearWidth;
    tag.comment = body.substr(at, ID3v1Tag::kTextWidth);
    at += ID3v1Tag::kTextWidth;
    tag.genre = static_cast<std::uint8_t>(body[at]);
    // Replaced only here, after the marker check, so a failed read never leaves a half-filled
    // record.
    record() = std::move(tag);
    return true;
}

const ID3v1Tag& currentID3Tag() {
    return record();
}

void writeID3Tag(const std::string& path, const ID3v1Tag& tag) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) return;
    f.seekg(0, std::ios::end);
    const std::streamoff size = f.tellg();
    bool hasTag = false;
    if (size >= kTagSize) {
        char marker[3];
        f.seekg(size - kTagSize);
        hasTag = f.read(marker, 3) && marker[0] == 'T' && marker[1] == 'A' && marker[2] == 'G';
    }
    // Clears any failure flag left by the end seek or the marker read, because a stream in a
    // failed state would ignore the seekp and write below.
    f.clear();
    const std::string body = tagBody(tag);
    if (hasTag) {
        // Starts just after the old marker, keeping it, and overwrites exactly the old 125-byte
        // body.
        f.seekp(size - kTagSize + 3);
        f.write(body.data(), static_cast<std::streamsize>(body.size()));
    } else {
        // No marker was found, so the marker and body go at the end and the file grows by 128
        // bytes.
        f.seekp(0, std::ios::end);
        f.write("TAG", 3);
        f.write(body.data(), static_cast<std::streamsize>(body.size()));
    }
}

const std::vector<std::string>& genreNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        const std::string text = kGenreText;
        std::size_t from = 0;
        // Each bar ends one name; the name after the last bar is added below.
        for (std::size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
            out.push_back(text.substr(from, bar - from));
        out.push_back(text.substr(from));
        return out;
    }();
    return names;
}

std::string genreName(std::uint8_t g) {
    const auto& names = genreNames();
    // Numbers past the end of the table give "Pop" instead of an empty name.
    return g < names.size() ? names[g] : std::string("Pop");
}

std::string id3Text(const std::string& field) {
    std::string out;
    out.reserve(field.size() * 2);
    for (unsigned char c : field) {
        // Bytes below 0x80 are copied as they are; any other byte is read as the code point of the
        // same value and becomes two bytes, so 0xE9 becomes 0xC3 0xA9. The output is at most twice
        // the input, which is what the reserve above allows for.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}
