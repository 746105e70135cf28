#pragma once

#include <string>

#include "display/Aside.h"
#include "odds/Odds.h"

namespace blackjack::coach {

// An expected result in units of the bet, its sign always shown, three decimals: "-0.112".
std::string signedValue(double value);

// The advice beside the question: a title, then one row for each choice the game accepts,
// "Carte  -0.112", the best one marked with an arrow and shown in inverse.
void showAdvice(Aside& aside, const odds::Answer& answer);

}  // namespace blackjack::coach
