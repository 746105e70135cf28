#pragma once

#include <string_view>

namespace blackjack {

// The numeric value of a typed line: blanks, tabs and line feeds skipped anywhere, a sign,
// digits with at most one point, an E or D exponent, &H hexadecimal or &O / & octal as signed
// 16-bit numbers; reading stops at the first character that cannot continue the number.
// A number too large for single precision, or a pattern wider than 16 bits, gives the largest
// single-precision value (a huge negative number its negation); one too small gives 0. The
// result is always finite, and nothing outside the line is read.
float typedNumberValue(std::string_view line);

}  // namespace blackjack
