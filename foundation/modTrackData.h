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
        savedBPM = 20,  // nBPM as general number text, locale decimal separator ("0" = no tempo)
        lengthMs = 21,  // track length in ms (not read back)
        eqGain = 22,    // 10 EQ slider values, -15..15
        applyEQ = 32,   // 0 or 1
        lockBPM = 33,   // 0 or 1
    };
    std::array<std::string, kFieldCount> fields;
};

// Writes the record for the track at trackPath (its file name and size name the data file). The
// file is replaced atomically. Fails silently: track gone, trackdata/ missing, not writable.
void saveTrackData(const std::string& trackPath, const TrackData& record);

// The record's 34 field texts, or the no-record value: two empty texts. Callers test the upper
// bound (size() - 1): above 4 is a record for the deck, above 5 lets the playlist show field 20.
std::vector<std::string> loadTrackData(const std::string& trackPath);

// The data file's full path: appFile("trackdata/") + the track's file name with every "." made
// "_", "__def__", the track's size in bytes, ".dkmdef". Nothing when the size cannot be read.
std::optional<std::string> trackDataFilePath(const std::string& trackPath);

// Opens a data file's bytes (envelope + CR LF) into the record's fields or the no-record value:
// exactly 34 fields, each a number by the format's rules.
std::vector<std::string> readTrackDataRecord(std::vector<std::uint8_t> fileBytes,
                                             NumberFormat format = NumberFormat::current());
