#pragma once

#include <string>

#include "base/TableState.h"
#include "play/Step.h"

namespace blackjack::coach {

// What the session came to, counted from the steps the round's machine runs.
struct SessionFigures {
  int rounds = 0;    // bets accepted, each a round dealt
  int handsWon = 0;  // naturals and five-card wins included
  int handsLost = 0;
  int handsTied = 0;
  int naturals = 0;  // the player's, paid 3 to 2
  int dealerNaturals = 0;
  int doubles = 0;
  int splits = 0;
  int insurancesTaken = 0;
  int insurancesWon = 0;
  int fiveCardWins = 0;
  float balance = 0;      // the net result
  float bestBalance = 0;  // the highest and lowest balance at a round's end, the start's 0 too
  float worstBalance = 0;
  // With the coach: the answers that gave away expected result, and how much in all, in
  // units of the bet.
  int decisionsOffBest = 0;
  double expectedGivenAway = 0;
  // With the coach: the decisions taken before its numbers came, which are not graded, and
  // the questions it could not work out (no memory, no thread).
  int decisionsNotGraded = 0;
  int questionsUnanswered = 0;

  // `step` has just run on `state` and named `next`; `balanceBefore` is the balance it found.
  void stepRan(const TableState& state, Step step, Step next, float balanceBefore);
  // The figures as printed under the table, one per line; the coach's only when `coached`,
  // the line of what it did not grade only when there is something in it.
  std::string report(bool coached) const;
};

}  // namespace blackjack::coach
