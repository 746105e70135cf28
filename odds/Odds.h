#pragma once

// The exact odds of this game's choices, from what the player has seen. Pure: no I/O.

#include <array>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace blackjack::odds {

// A card's rank: 1 ace, 2..10, 11 jack, 12 queen, 13 king (a pair is two cards of one rank).
using Rank = int;
using RankCounts = std::array<int, 14>;  // by rank, entries 1..13; entry 0 unused

// The moment of the round the player decides at.
enum class Moment {
  play,       // the "JOUEZ" prompt (with an ace up: after the insurance question, no natural)
  insurance,  // the insurance question
};

// What the game accepts at that moment. The names are those the table shows.
enum class Choice { carte, doubler, paires, rester, assurance, sansAssurance };

// What the player knows when deciding. The round is taken to have had no reshuffle before
// the prompt (after one, `gone` is empty and the hole is taken to be any unseen card, though it
// was dealt from the pack as it was before).
struct Situation {
  Moment at = Moment::play;
  Rank dealerUp = 0;              // the dealer's up card
  std::vector<Rank> hand;         // the hand being decided on, in the order dealt
  std::vector<Rank> otherHand;    // after a split: the other hand's cards; empty without a split
  bool splitSecondHand = false;   // after a split: the hand decided on is the one played second
  RankCounts gone{};              // cards gone from the pack in earlier rounds, not returned
  bool otherHandDoubled = false;  // after a split, deciding on the second hand: the first was
                                  // doubled (it then holds three cards)
  friend bool operator==(const Situation&, const Situation&) = default;
};

struct ChoiceValue {
  Choice choice;
  double value;  // expected change of the balance, in units of the bet
};

struct Answer {
  std::vector<ChoiceValue> choices;  // every choice the game accepts then, in the table's order
  Choice best;                       // the one of highest value
};

// Why the situation cannot happen in this game (too many cards of a rank, a hand over 21...);
// nothing when it can.
std::optional<std::string> problem(const Situation& situation);

// The exact expected result of each choice, with optimal play for every later decision of the
// round. The situation must have no problem.
Answer evaluate(const Situation& situation);

// How the values are found. Without the reshuffle every draw comes from the cards left, as if
// the pack never ran out: the model of a count of every ordering of the cards.
struct Method {
  bool reshuffle = true;
  int threads = 0;  // threads a split's value may use; 0: one per core
  // Asked to stop, `evaluate` and `endingsOf` give up within a few milliseconds by throwing
  // `Abandoned`, their threads joined.
  std::stop_token stop{};
};

// Thrown when the question was abandoned through `Method::stop`. Besides it the answers may
// throw std::bad_alloc (no memory left) or std::system_error (no thread to be had), with every
// thread of theirs joined first.
struct Abandoned {};
Answer evaluate(const Situation& situation, const Method& method);

// How the round ends from the "JOUEZ" prompt after `choice`, with the best choice at every
// later prompt (ties going to the first in the table's order): the chances of a five-card win
// and otherwise of a result above, below or at 0; `bust` is the chance that a hand of the
// player goes over 21, whatever the result.
struct Endings {
  double five = 0, win = 0, loss = 0, tie = 0, bust = 0;
};
Endings endingsOf(const Situation& situation, Choice choice, const Method& method);

// The name the table gives a choice ("Carte", ..., "Assurance", "Sans assurance").
const char* choiceName(Choice choice);

}  // namespace blackjack::odds
