/*
 * Reads a version text from the registry through the sys layer, splits it at dots into four whole
 * numbers and judges DirectX 9 by the second of them. splitVersion relies on toLong for each part
 * and changes its outputs only when all four parts parse. swapLongBytes stands apart from the
 * version check.
 */
#include "mainwindow/DXMod.h"

#include <charconv>
#include <vector>

#include "platform/system/Registry.h"

namespace {

// Trims blanks and tabs at both ends, allows one leading '+', and succeeds only when from_chars
// uses up everything left; " +9 " gives 9, while "9a", "" or "   " give false.
bool toLong(const std::string& part, std::int32_t& out) {
    std::size_t b = part.find_first_not_of(" \t");
    std::size_t e = part.find_last_not_of(" \t");
    if (b == std::string::npos) return false;
    const char* first = part.data() + b;
    const char* last = part.data() + e + 1;
    if (*first == '+') ++first;
    auto [p, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && p == last;
}

}  // namespace

void splitVersion(const std::string& text, std::int32_t& a, std::int32_t& b, std::int32_t& c,
                  std::int32_t& d) {
    a = b = c = d = 0;
    std::vector<std::string> parts;
    std::size_t start = 0;
    // Each dot starts a new part, so "4.09.00.0904" gives four parts and "4..0.1" gives an empty
    // one that toLong refuses; parts after the fourth are never parsed.
    for (;;) {
        std::size_t dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 4) return;
    std::int32_t n[4];
    for (int i = 0; i < 4; ++i)
        if (!toLong(parts[static_cast<std::size_t>(i)], n[i])) return;
    a = n[0];
    b = n[1];
    c = n[2];
    d = n[3];
}

bool hasDirectX9() {
    sys::HKEY key = 0;
    if (sys::RegOpenKeyExA(sys::HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\DirectX", 0, sys::KEY_QUERY_VALUE,
                           &key) != sys::ERROR_SUCCESS)
        return false;
    // The buffer starts zeroed, so if the query writes nothing the text is empty and the check
    // gives false.
    unsigned char buffer[1024] = {};
    std::uint32_t size = sizeof(buffer);
    std::uint32_t type = 0;
    sys::RegQueryValueExA(key, "Version", nullptr, &type, buffer, &size);
    sys::RegCloseKey(key);
    // The first 12 characters, up to the terminating NUL.
    std::string text(reinterpret_cast<const char*>(buffer));
    if (text.size() > 12) text.resize(12);
    std::int32_t a, b, c, d;
    splitVersion(text, a, b, c, d);
    // "4.09.00.0904" gives b = 9, so true; "4.08.01.0881" gives 8, so false.
    return b > 8;
}

std::int32_t swapLongBytes(std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    // 0x11223344 becomes 0x44332211.
    return static_cast<std::int32_t>((u >> 24) | ((u >> 8) & 0xFF00u) | ((u << 8) & 0xFF0000u) | (u << 24));
}
