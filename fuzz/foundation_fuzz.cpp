// libFuzzer target for the envelope opener and the track-data record reader: whatever the bytes of
// a data file are, opening them must stay inside them and give either a record or no record.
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

    switch (mode % 3) {
        case 0: {  // a damaged or foreign envelope
            const std::size_t n = rest.size();
            des.DecryptByte(rest);
            check(rest.empty() || rest.size() + 12 <= n / 8 * 8);
            break;
        }
        case 1:  // a damaged or foreign data file
            checkRecord(readTrackDataRecord(rest, format));
            break;
        default: {  // any text as the record inside a sound envelope
            std::vector<std::uint8_t> env = rest;
            des.EncryptByte(env);
            check(env.size() == (12 + rest.size() + 7) / 8 * 8);
            std::vector<std::uint8_t> opened = env;
            des.DecryptByte(opened);
            check(opened == rest);
            env.push_back('\r');
            env.push_back('\n');
            checkRecord(readTrackDataRecord(env, format));
            (void)numberValue(std::string(rest.begin(), rest.end()), format);
            break;
        }
    }
    return 0;
}
