#pragma once

#include <string>

#include "display/Aside.h"
#include "odds/Odds.h"
#include "rules/Hand.h"

namespace blackjack::coach {

// An expected result in units of the bet, its sign always shown, three decimals: "-0.112".
std::string signedValue(double value);

// What the panel says above the choices: the hand decided on, as the game counts it, and the
// dealer's up card, "Total 17 souple" and "Croupier : K".
void showHeading(Aside& aside, HandValue hand, odds::Rank dealerUp);

// The panel while the numbers are being worked out: the heading, and a line saying so.
void showWorking(Aside& aside, HandValue hand, const odds::Situation& situation);

// The advice beside the question: the heading, a title, then one row for each choice the game
// accepts, "Carte   -0.112", names and values each in a column of their own so that the points
// line up, the best one marked with an arrow and shown in inverse. A value above what the
// choice can win without the five-card win's 2 to 1 gets a line saying that is why.
void showAdvice(Aside& aside, HandValue hand, const odds::Situation& situation,
                const odds::Answer& answer);

}  // namespace blackjack::coach
