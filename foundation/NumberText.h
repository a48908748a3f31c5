#pragma once
// Numbers as text by the locale's rules, as the track-data record stores them.

#include <optional>
#include <string>
#include <string_view>

struct NumberFormat {
    char decimal = '.';
    char grouping = '\0';      // '\0': the locale groups no digits
    char otherDecimal = '\0';  // a second decimal separator that reading also takes ('\0': none)
    // The C library's current numeric locale (the program sets it from the environment at start).
    static NumberFormat current();
    // Numbers kept in data files: written with ".", read with "." or "," (records written under a
    // locale with a decimal comma stay readable everywhere), never grouped.
    static NumberFormat stored() { return {'.', '\0', ','}; }
};

// General number text: up to 15 significant digits, no trailing zeros, the format's decimal
// separator, exponent form "1E+20" / "1.5E-07" for very large and small values; 0 gives "0".
std::string numberText(double value, NumberFormat format = NumberFormat::current());

// The value of a number text by the format's rules: blanks around it, a sign, digits with the
// grouping character between them, one decimal separator (either one the format takes), an
// exponent (E or e). Nothing for any other text (empty, letters, a second separator, NaN or infinity).
std::optional<double> numberValue(std::string_view text, NumberFormat format = NumberFormat::current());
