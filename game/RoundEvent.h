#pragma once

// What a round tells its watcher, as values: the cards as the player sees them dealt, the bet,
// the naturals, the insurance, the doubles and splits, each hand's settlement, and the questions
// with their answers. Each is told where the table shows it; a watcher needs nothing else of
// the game to follow it.

#include <variant>

#include "game/Choice.h"
#include "rules/Hand.h"
#include "rules/Settlement.h"

namespace blackjack {

// The hands are named by the record's hand indices: dealerHand, mainHand, secondHand.

struct BetAccepted {
  float bet = 0;
  friend bool operator==(const BetAccepted&, const BetAccepted&) = default;
};

// A card dealt to a hand: face up with its rank, or the dealer's face-down card, whose rank
// stays unseen (0) until it is turned.
struct CardDealt {
  int hand = 0;
  int rank = 0;
  bool faceUp = true;
  friend bool operator==(const CardDealt&, const CardDealt&) = default;
};

struct HoleCardTurned {
  int rank = 0;
  friend bool operator==(const HoleCardTurned&, const HoleCardTurned&) = default;
};

// Every card not on the table in this round is back in the pack (the reshuffle of a draw, or
// the cards taken back at a bet of 0 or less).
struct PackGathered {
  friend bool operator==(const PackGathered&, const PackGathered&) = default;
};

// An ace and a ten-valued card as the opening two: the player's (mainHand), paid at once, or
// the dealer's (dealerHand), which takes the main hand's stake.
struct Natural {
  int hand = 0;
  friend bool operator==(const Natural&, const Natural&) = default;
};

// The insurance question answered: taken or refused, and, taken, won or lost.
struct InsuranceSettled {
  bool taken = false;
  bool won = false;
  friend bool operator==(const InsuranceSettled&, const InsuranceSettled&) = default;
};

// A double accepted: the hand's stake doubled, one card to come.
struct Doubled {
  int hand = 0;
  friend bool operator==(const Doubled&, const Doubled&) = default;
};

// A split accepted: the main hand's second card starts the second hand.
struct PairSplit {
  friend bool operator==(const PairSplit&, const PairSplit&) = default;
};

// Five cards or more under 21 on the hand: it is paid at once and the round ends.
struct FiveCardWin {
  int hand = 0;
  friend bool operator==(const FiveCardWin&, const FiveCardWin&) = default;
};

// A hand settled: won (a natural and a five-card win among them), lost or tied, and what it
// moved into the balance.
struct HandSettled {
  int hand = 0;
  HandResult result = HandResult::tie;
  float paid = 0;
  friend bool operator==(const HandSettled&, const HandSettled&) = default;
};

// The round is over, its last pause waited out; the balance it left.
struct RoundEnded {
  float balance = 0;
  friend bool operator==(const RoundEnded&, const RoundEnded&) = default;
};

// A question stands on the table and the game waits for its answer: the hand it is about
// (mainHand, or secondHand while a split's second hand is played), that hand's value as the
// game counts it and its number of cards.
struct Asked {
  Question question = Question::play;
  int hand = 0;
  HandValue value{};
  int cards = 0;
  friend bool operator==(const Asked&, const Asked&) = default;
};

// The answer, before the game acts on it. A choice the game refuses ("Pas de paires ",
// "Double impossible ", "2 jeux impossibles") is no decision: the same question comes again.
struct Answered {
  Question question = Question::play;
  Choice choice = Choice::stand;
  bool refused = false;
  friend bool operator==(const Answered&, const Answered&) = default;
};

using RoundEvent =
    std::variant<BetAccepted, CardDealt, HoleCardTurned, PackGathered, Natural, InsuranceSettled,
                 Doubled, PairSplit, FiveCardWin, HandSettled, RoundEnded, Asked, Answered>;

// The handlers of a visit, one per kind of event it cares about.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelled out for the compilers (clang 14) that deduce no aggregate's arguments by themselves.
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

}  // namespace blackjack
