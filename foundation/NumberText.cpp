/*
 * Converts between doubles and text under a NumberFormat: current() takes the C locale's
 * separators, numberText prints through to_chars and swaps in the decimal character, and
 * numberValue rewrites locale text into plain C form for from_chars.
 */
#include "foundation/NumberText.h"

#include <charconv>
#include <clocale>
#include <cmath>

NumberFormat NumberFormat::current() {
    NumberFormat f;
    if (const std::lconv* lc = std::localeconv()) {
        if (lc->decimal_point && lc->decimal_point[0]) f.decimal = lc->decimal_point[0];
        // Only the first character of each locale string counts; a grouping string that is empty
        // or starts at 0 means no grouping.
        if (lc->thousands_sep && lc->grouping && lc->grouping[0] > 0) f.grouping = lc->thousands_sep[0];
    }
    // A grouping character equal to the decimal separator could never be told apart.
    if (f.grouping == f.decimal) f.grouping = '\0';
    return f;
}

std::string numberText(double value, NumberFormat format) {
    // Zero, and -0.0, which compares equal, skip to_chars.
    if (value == 0.0) return "0";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    std::string s(buf, res.ptr);
    // Under decimal ',', 2.5 becomes "2,5" and 1.5e-07 becomes "1,5E-07".
    for (char& ch : s) {
        if (ch == '.') ch = format.decimal;
        if (ch == 'e') ch = 'E';
    }
    return s;
}

std::optional<double> numberValue(std::string_view text, NumberFormat format) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);

    // Rewrite into the plain "C" form that from_chars reads.
    std::string plain;
    std::size_t i = 0;
    bool negative = false;
    // The sign is kept aside and applied at the end, since from_chars takes no leading '+'.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::size_t digits = 0;
    bool lastWasDigit = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            plain += c;
            ++digits;
            lastWasDigit = true;
        } else if (format.grouping != '\0' && c == format.grouping && lastWasDigit) {
            // A grouping character counts only straight after a digit, so "1,,000" stops at the
            // second one and fails the end check; group widths are not checked, so "12,34" reads
            // as 1234.
            lastWasDigit = false;
        } else {
            break;
        }
    }
    const auto isDecimal = [&](char c) {
        return c == format.decimal || (format.otherDecimal != '\0' && c == format.otherDecimal);
    };
    if (i < text.size() && isDecimal(text[i])) {
        plain += '.';
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            plain += text[i];
            ++digits;
        }
    }
    // Integer and fraction digits are counted together, so a lone sign or separator gives nothing.
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        plain += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        std::size_t expDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++expDigits) plain += text[i];
        // An exponent mark with no digits after it, as in "1E" or "1E+", is rejected.
        if (expDigits == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;

    double value = 0;
    const auto res = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    // A value too large for a double, such as "1E400", gives an error code here and so nothing.
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}
