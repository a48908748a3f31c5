// libFuzzer target for the enciphered container: opening any bytes stays inside them and gives
// either nothing or no more than they can hold; what is closed opens to itself, as bytes and as text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/clsDes.h"

namespace {
void check(bool ok) {
    if (!ok) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static clsDes des;
    std::vector<std::uint8_t> rest(data + 1, data + size);
    if (data[0] & 1) {  // a damaged or foreign envelope
        const std::size_t n = rest.size();
        des.DecryptByte(rest);
        check(rest.empty() || rest.size() + 12 <= n / 8 * 8);
        const std::string text(data + 1, data + size);
        check(des.DecryptString(text).size() <= text.size());
    } else {  // a round trip
        std::vector<std::uint8_t> env = rest;
        des.EncryptByte(env);
        check(env.size() == (12 + rest.size() + 7) / 8 * 8);
        des.DecryptByte(env);
        check(env == rest);
        const std::string text(rest.begin(), rest.end());
        check(des.DecryptString(des.EncryptString(text)) == text);
    }
    return 0;
}
