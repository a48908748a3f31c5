#pragma once
// The per-track data store: one enciphered file per track in the application folder's trackdata/.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/NumberText.h"

// One track's record: 34 number texts, stored joined with "|".
struct TrackData {
    static constexpr std::size_t kFieldCount = 34;
    // First index of each group of fields.
    enum Field : std::size_t {
        cueInMs = 0,    // 10 cue-in points, ms, 0 = not set
        cueOutMs = 10,  // 10 cue-out points
        savedBPM = 20,  // nBPM as general number text with "." ("0" = no tempo); "," is read too
        lengthMs = 21,  // track length in ms (not read back)
        eqGain = 22,    // 10 EQ slider values, -15..15
        applyEQ = 32,   // 0 or 1
        lockBPM = 33,   // 0 or 1
    };
    std::array<std::string, kFieldCount> fields;
};

// A record file larger than this is refused without being read (a real one is some 150 bytes).
inline constexpr std::uintmax_t kMaxTrackDataBytes = 64 * 1024;

// Writes the record for the track at trackPath (its file name and size name the data file). The
// file is replaced atomically. A data file already there that is refused as a record (see
// readTrackData) is moved aside to freeDamagedName of it once the new record is whole, never
// written over. False when the record could not be written (track gone, trackdata/ missing, not
// writable, disk full, the refused file could not be moved): the previous file, if any, is then
// unchanged, under its own name.
bool saveTrackData(const std::string& trackPath, const TrackData& record);
// The same for the data file named dataFile (a trackDataFilePath): a deck saves under the name its
// track had when it was loaded, whatever the file at the path has become since. False also for an
// empty name.
bool saveTrackDataFile(const std::string& dataFile, const TrackData& record);

// What the store holds for a track.
struct StoredTrackData {
    enum class State {
        None,     // no data file (or the track's size cannot be read)
        Record,   // a record: fields holds its 34 texts
        Refused,  // a data file that is not a record: damaged, wrong fields, too large, unreadable
    };
    State state = State::None;
    std::vector<std::string> fields{std::string(), std::string()};  // the no-record value unless Record
    std::string dataFile;  // the data file's full path (empty when the track's size cannot be read)
    std::string reason;    // for Refused, a short text for the user ("35 fields")
};
StoredTrackData readTrackData(const std::string& trackPath);
// What the data file named dataFile holds (an empty name: State::None).
StoredTrackData readTrackDataFile(const std::string& dataFile);

// The record's 34 field texts, or the no-record value: two empty texts. Callers test the upper
// bound (size() - 1): above 4 is a record for the deck, above 5 lets the playlist show field 20.
std::vector<std::string> loadTrackData(const std::string& trackPath);

// The longest file name the file system takes, in bytes.
inline constexpr std::size_t kMaxFileNameBytes = 255;

// The data file's name for a track file name and size: the name with every "." made "_",
// "__def__", the size in bytes, ".dkmdef". A name that would pass kMaxFileNameBytes keeps its
// start (whole UTF-8 characters) followed by "~" and 16 hex digits of a digest of the whole track
// file name, so that every track can keep its data and the name stays the same from run to run.
std::string trackDataFileName(const std::string& fileName, std::uintmax_t size);

// The data file's full path: appFile("trackdata/") + trackDataFileName of the track's file name
// and size. Nothing when the size cannot be read.
std::optional<std::string> trackDataFilePath(const std::string& trackPath);

// Opens a data file's bytes (envelope + CR LF) into the record's fields or the no-record value:
// a whole envelope (its length field agrees with its size) of exactly 34 fields, each a number by
// the format's rules. For a refusal, *reason (when given) says why.
std::vector<std::string> readTrackDataRecord(std::vector<std::uint8_t> fileBytes,
                                             NumberFormat format = NumberFormat::stored(),
                                             std::string* reason = nullptr);
