#pragma once
// The lenient reading of a number from text, as the classic Val does: blanks are skipped anywhere,
// then an optional sign, digits, an optional "." with a fraction and an optional exponent (E or D)
// are read up to the first character that does not fit. Nothing readable gives 0.
//
//   tk::Val("120abc");   // 120
//   tk::Val(" 3 .5");    // 3.5
//   tk::Val("");         // 0
// A number too large for a double gives an infinity; callers that convert it check the range.
#include <string_view>

namespace tk {

double Val(std::string_view text);

}  // namespace tk
