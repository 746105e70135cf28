#pragma once

#include <string>

#include "game/RoundEvent.h"

namespace blackjack::coach {

// The counts of some rounds: the session's finished rounds, or the round in play.
struct Tally {
  int rounds = 0;    // rounds played to their end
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
  // With the coach: the answers that gave away expected result, and how much in all, in
  // units of the bet.
  int decisionsOffBest = 0;
  double expectedGivenAway = 0;
  // With the coach: the decisions taken before its numbers came, which are not graded, and
  // the questions it could not work out (no memory, no thread).
  int decisionsNotGraded = 0;
  int questionsUnanswered = 0;

  void add(const Tally& more);
};

// What the session came to, from what the rounds told. A round counts once it is over: a game
// left in the middle of one (Ctrl-C, a signal) shows the rounds before it and nothing of it.
struct SessionFigures : Tally {
  float balance = 0;      // the net result, at the last round's end
  float bestBalance = 0;  // the highest and lowest balance at a round's end, the start's 0 too
  float worstBalance = 0;
  Tally inPlay;  // the round in play so far, the coach's grades of its answers among them

  void happened(const RoundEvent& event);
  // The figures as printed under the table, one per line; the coach's only when `coached`,
  // the line of what it did not grade only when there is something in it.
  std::string report(bool coached) const;
};

}  // namespace blackjack::coach
