/*
 * Maps a track to one data file named from its file name and size. It writes the record as
 * "|"-joined texts sealed in a clsDes envelope plus CR LF. It reads such a file back by checking,
 * in order, that the file exists, is a regular file, is small enough, can be read, opens whole,
 * has 34 fields, and that each field is a number. Saving reads the existing file first, so a
 * refused one is moved aside rather than written over.
 */
#include "foundation/modTrackData.h"

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/clsDes.h"
#include "foundation/clsFilename.h"
#include "foundation/modHelpers.h"

namespace {
// size() - 1 is 1, below every caller's record threshold.
std::vector<std::string> noRecord() {
    return {std::string(), std::string()};
}

// Empty text gives no parts; otherwise separators plus one: "a||b" gives "a", "", "b", and a
// trailing "|" adds an empty last part.
std::vector<std::string> split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    if (text.empty()) return parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find(sep, start);
        if (pos == std::string::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// 64-bit FNV-1a: short, and the same on every machine and in every run.
std::uint64_t nameDigest(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The longest start of text of at most n bytes that does not cut a UTF-8 sequence.
std::string_view cutAt(std::string_view text, std::size_t n) {
    if (text.size() <= n) return text;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}
}  // namespace

// "song.mp3" of 4000000 bytes gives "song_mp3__def__4000000.dkmdef".
std::string trackDataFileName(const std::string& fileName, std::uintmax_t size) {
    std::string file = fileName;
    for (char& c : file) {
        if (c == '.') c = '_';
    }
    const std::string tail = "__def__" + std::to_string(size) + ".dkmdef";
    if (file.size() + tail.size() <= kMaxFileNameBytes) return file + tail;
    // Too long for the file system: the name's start and a digest of the whole name.
    char digest[18];
    // The digest is of the name as given, dots kept. "~" plus 16 hex digits is 17 bytes, plus the
    // terminating zero.
    std::snprintf(digest, sizeof digest, "~%016llx", static_cast<unsigned long long>(nameDigest(fileName)));
    // With the 21-byte tail of a 4000000-byte track, 255 - 21 - 17 = 217 bytes of the name remain.
    const std::size_t room = kMaxFileNameBytes - tail.size() - (sizeof digest - 1);
    return std::string(cutAt(file, room)) + digest + tail;
}

std::optional<std::string> trackDataFilePath(const std::string& trackPath) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(trackPath, ec);
    if (ec) return std::nullopt;
    clsFilename name;
    name.setFullPath(trackPath);
    // A track path with no "." anywhere has an empty File, so the name is the tail alone.
    return appFile("trackdata/") + trackDataFileName(name.File(), size);
}

bool saveTrackData(const std::string& trackPath, const TrackData& record) {
    const auto dataFile = trackDataFilePath(trackPath);
    return dataFile && saveTrackDataFile(*dataFile, record);
}

// Any exception becomes false, and the file already there is left unchanged.
bool saveTrackDataFile(const std::string& dataFile, const TrackData& record) try {
    if (dataFile.empty()) return false;
    std::string text;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (i) text += '|';
        text += record.fields[i];
    }
    const std::string content = sharedDes().EncryptString(text, kDataFileKey) + "\r\n";
    // A file there that is not a record may still hold what its owner wants back: moved aside,
    // once the new record is whole.
    if (readTrackDataFile(dataFile).state == StoredTrackData::State::Refused) {
        const std::string aside = freeDamagedName(dataFile);
        // An empty aside name means no free name was found; nothing is written.
        return !aside.empty() && writeFileAtomicallyKeeping(dataFile, content, aside) == KeptWrite::Written;
    }
    return writeFileAtomically(dataFile, content);
} catch (const std::exception&) {
    // A lost save keeps the previous file; the caller says so and carries on.
    return false;
}

std::vector<std::string> readTrackDataRecord(std::vector<std::uint8_t> fileBytes, NumberFormat format,
                                             std::string* reason) {
    auto refuse = [&](std::string why) {
        if (reason) *reason = std::move(why);
        return noRecord();
    };
    const clsDes::Opened opened = sharedDes().OpenEnvelope(std::move(fileBytes), kDataFileKey);
    // The length field must match the envelope's size exactly.
    if (!opened.whole) return refuse("damaged");
    auto fields = split(std::string(opened.data.begin(), opened.data.end()), '|');
    if (fields.size() != TrackData::kFieldCount)
        return refuse(std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields"));
    for (const std::string& f : fields) {
        if (!numberValue(f, format)) return refuse("a field that is not a number");
    }
    return fields;
}

StoredTrackData readTrackData(const std::string& trackPath) {
    const auto dataFile = trackDataFilePath(trackPath);
    return dataFile ? readTrackDataFile(*dataFile) : StoredTrackData{};
}

StoredTrackData readTrackDataFile(const std::string& dataFile) try {
    namespace fs = std::filesystem;
    StoredTrackData stored;
    if (dataFile.empty()) return stored;
    stored.dataFile = dataFile;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(dataFile, ec);
    // symlink_status makes a link whose target is missing count as existing.
    if (!fs::exists(status)) return stored;
    stored.state = StoredTrackData::State::Refused;
    // status follows links, so a folder or a link whose target is missing is refused here.
    if (!fs::is_regular_file(fs::status(dataFile, ec))) {
        stored.reason = "not a regular file";
        return stored;
    }
    // Told from its size alone: a huge file is never read into memory.
    const std::uintmax_t size = fs::file_size(dataFile, ec);
    // If the size cannot be read, ec stays set, no read is tried, and the file is refused as
    // unreadable.
    if (!ec && size > kMaxTrackDataBytes) {
        stored.reason = "larger than 64 KB";
        return stored;
    }
    auto bytes = ec ? std::nullopt : readFileBytes(dataFile);
    if (!bytes) {
        stored.reason = "cannot be read";
        return stored;
    }
    stored.fields = readTrackDataRecord(std::move(*bytes), NumberFormat::stored(), &stored.reason);
    // Record is set only for a full field set; any refusal leaves Refused with its reason.
    if (stored.fields.size() == TrackData::kFieldCount) stored.state = StoredTrackData::State::Record;
    return stored;
} catch (const std::exception&) {
    // Any exception gives State::None with an empty dataFile.
    return {};
}

// Callers that only need the texts get the no-record value for None and for Refused alike.
std::vector<std::string> loadTrackData(const std::string& trackPath) {
    return readTrackData(trackPath).fields;
}
