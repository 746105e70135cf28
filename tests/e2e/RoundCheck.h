#pragma once

// Playing one round through the game's prompts, and checking what its end shows against the
// rules of the table: the dealer's drawing, the totals, the remark and the money.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {

// The player's side of a round: what is typed at each prompt.
struct RoundPlan {
  std::string bet = "10";
  std::string insurance = "N";
  // The keys at the JOUEZ prompts in turn; Return (stand) once they run out. After a split
  // these are the main hand's, and the second hand's come from `secondHandChoices`.
  std::vector<std::string> choices;
  std::vector<std::string> secondHandChoices;
};

// What the round was: the bet, and the choices that change the money.
struct RoundPlay {
  double bet = 0;
  bool insuranceOffered = false;
  bool insuranceTaken = false;
  std::string insuranceMessage;  // row 9 from column 2 once a taken insurance is settled
  bool doubled = false;
  // A split: the pair as it stood (the main hand keeps the first card, the second hand starts
  // with the other), and whether the second hand was doubled.
  bool split = false;
  std::vector<Card> pair;
  bool secondDoubled = false;
  // Every JOUEZ prompt in turn, refused choices included.
  std::vector<Prompt> jouez;
};

struct PlayedRound {
  RoundPlay play;
  std::optional<ScreenImage> end;  // the screen as the round ended, before the next bet
};

// Plays a round from the bet prompt to the next one, checking each JOUEZ prompt on the way
// (blinking bright white, beside the hand's last card) and, after a split, both hands as
// they are dealt.
PlayedRound playRound(GameSession& game, const RoundPlan& plan);

// The running balance and the remark index, which carry over from round to round.
struct Ledger {
  double balance = 0;
  int remarkIndex = 0;
};

// How a player's hand settles against the dealer's total: +1 it wins its stake, -1 it loses it
// (a bust hand always does), 0 a tie.
int outcome(int playerTotal, int dealerTotal);

// Checks a round's end screen against the rules and moves the ledger on.
::testing::AssertionResult checkRoundEnd(const ScreenImage& end, const RoundPlay& play,
                                         Ledger& ledger);
// Plays `plan` as the next round of `game`, checks its end, and checks that the next bet
// prompt shows the balance the ledger comes to, over a cleared table.
PlayedRound playCheckedRound(GameSession& game, const RoundPlan& plan, Ledger& ledger);

// The number as the game prints it: a blank or "-", the digits, no zero before the point.
std::string numberText(double value);
// The 26 cells of the balance line, row 21 from column 54.
std::string balanceLine(double balance);

}  // namespace blackjack::e2e
