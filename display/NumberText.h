#pragma once

#include <string>

namespace blackjack {

// The text of a number as the table shows it: a blank or "-", then at most 7 significant
// digits, no zero before the point, and the exponent form E+nn / E-nn for very large or very
// small magnitudes (21 -> " 21", 0.5 -> " .5", 12345678 -> " 1.234568E+07").
std::string formatNumber(float value);

// The same digits with the sign always written and no blank for it, as the figures after a game
// and the history write a balance: "+12.5", "-5", "0".
std::string signedNumber(float value);

}  // namespace blackjack
