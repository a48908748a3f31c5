#include "foundation/modTrackData.h"

#include <filesystem>
#include <system_error>

#include "foundation/AppPath.h"
#include "foundation/AtomicFile.h"
#include "foundation/clsDes.h"
#include "foundation/clsFilename.h"
#include "foundation/modHelpers.h"

namespace {
std::vector<std::string> noRecord() {
    return {std::string(), std::string()};
}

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
}  // namespace

std::optional<std::string> trackDataFilePath(const std::string& trackPath) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(trackPath, ec);
    if (ec) return std::nullopt;
    clsFilename name;
    name.setFullPath(trackPath);
    std::string file = name.File();
    for (char& c : file) {
        if (c == '.') c = '_';
    }
    return appFile("trackdata/") + file + "__def__" + std::to_string(size) + ".dkmdef";
}

void saveTrackData(const std::string& trackPath, const TrackData& record) try {
    const auto dataFile = trackDataFilePath(trackPath);
    if (!dataFile) return;
    std::string text;
    for (std::size_t i = 0; i < record.fields.size(); ++i) {
        if (i) text += '|';
        text += record.fields[i];
    }
    const std::string content = sharedDes().EncryptString(text, kDataFileKey) + "\r\n";
    writeFileAtomically(*dataFile, content);
} catch (const std::exception&) {
    // A lost save keeps the previous file; the deck carries on.
}

std::vector<std::string> readTrackDataRecord(std::vector<std::uint8_t> fileBytes, NumberFormat format) {
    sharedDes().DecryptByte(fileBytes, kDataFileKey);
    auto fields = split(std::string(fileBytes.begin(), fileBytes.end()), '|');
    if (fields.size() != TrackData::kFieldCount) return noRecord();
    for (const std::string& f : fields) {
        if (!numberValue(f, format)) return noRecord();
    }
    return fields;
}

std::vector<std::string> loadTrackData(const std::string& trackPath) try {
    const auto dataFile = trackDataFilePath(trackPath);
    if (!dataFile || !fileExists(*dataFile)) return noRecord();
    auto bytes = readFileBytes(*dataFile);
    if (!bytes) return noRecord();
    return readTrackDataRecord(std::move(*bytes));
} catch (const std::exception&) {
    return noRecord();
}
