// libFuzzer target for the track-data record reader: whatever the bytes of a data file are, reading
// them stays inside them and gives either the whole record or the no-record value. The first byte
// picks the locale's number format and whether the bytes are the file itself or the text inside a
// sound envelope.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/NumberText.h"
#include "foundation/clsDes.h"
#include "foundation/modTrackData.h"

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}

void checkRecord(const std::vector<std::string>& fields) {
    check(fields.size() == TrackData::kFieldCount ||
          (fields.size() == 2 && fields[0].empty() && fields[1].empty()));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::vector<std::uint8_t> rest(data + 1, data + size);
    const NumberFormat format = (mode & 0x10) ? NumberFormat{',', '.'} : NumberFormat{'.', ','};
    static clsDes des;
    if (mode & 1) {  // a damaged or foreign data file
        checkRecord(readTrackDataRecord(rest, format));
    } else {  // any text as the record inside a sound envelope
        std::vector<std::uint8_t> env = rest;
        des.EncryptByte(env);
        env.push_back('\r');
        env.push_back('\n');
        checkRecord(readTrackDataRecord(env, format));
        (void)numberValue(std::string(rest.begin(), rest.end()), format);
    }
    return 0;
}
