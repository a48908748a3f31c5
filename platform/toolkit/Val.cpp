#include "platform/toolkit/Val.h"

#include <charconv>
#include <cmath>
#include <string>

namespace tk {
namespace {
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool digit(char c) {
    return c >= '0' && c <= '9';
}
}  // namespace

double Val(std::string_view text) {
    // Collect the readable number without its blanks, then let strtod convert it.
    std::string number;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && blank(text[i])) ++i;
    };
    auto digits = [&] {
        bool any = false;
        for (skip(); i < text.size() && digit(text[i]); skip()) {
            number += text[i++];
            any = true;
        }
        return any;
    };
    skip();
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
    bool any = digits();
    skip();
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        any = digits() || any;
    }
    if (!any) return 0;
    skip();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
        // The exponent counts only when digits follow it.
        const size_t mark = i;
        std::string exponent = "e";
        ++i;
        skip();
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) exponent += text[i++];
        const std::string before = number;
        number.clear();
        if (digits()) {
            number = before + exponent + number;
        } else {
            number = before;
            i = mark;
        }
    }
    // from_chars reads the "." whatever the locale says, but takes no leading "+".
    const char* first = number.data();
    const char* last = first + number.size();
    if (*first == '+') ++first;
    double value = 0;
    const auto r = std::from_chars(first, last, value);
    if (r.ec == std::errc::result_out_of_range) {
        const bool negative = *first == '-';
        // Too small a magnitude reads as 0, too large as an infinity.
        const bool huge =
            number.find_first_of("eE") == std::string::npos || number[number.find_first_of("eE") + 1] != '-';
        if (!huge) return 0;
        return negative ? -HUGE_VAL : HUGE_VAL;
    }
    return value;
}

}  // namespace tk
