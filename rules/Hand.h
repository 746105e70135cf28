#pragma once

// rules/, on base/: the rules of the game as pure functions on values (ranks, totals, counts),
// the one place the round's steps, the odds engine and the simulator take them from.

namespace blackjack {

inline constexpr int aceRank = 1;
inline constexpr int ranksPerRun = 13;  // ace to king
inline constexpr int handLimit = 21;

// The fixed rank of a deck slot 1..52: four runs of ace (1) to king (13).
constexpr int rankOfSlot(int slot) {
  return (slot - 1) % ranksPerRun + 1;
}

constexpr bool isAce(int rank) {
  return rank <= aceRank;
}

// An ace 11, a pip card its rank, the ten, jack, queen and king 10.
constexpr int pointsOfRank(int rank) {
  if (isAce(rank)) return 11;
  return rank <= 10 ? rank : 10;
}

// A hand as the game counts it: its total, and how many of its aces still count 11.
struct HandValue {
  int total = 0;
  int softAces = 0;
  friend constexpr bool operator==(HandValue, HandValue) = default;
};

// The hand with one more card; an ace comes in at 11, as one more soft ace.
constexpr HandValue withCard(HandValue hand, int rank) {
  return {hand.total + pointsOfRank(rank), hand.softAces + (isAce(rank) ? 1 : 0)};
}

// One soft ace counted 1 from now on; only for a hand that holds one.
constexpr HandValue countSoftAceDown(HandValue hand) {
  return {hand.total - 10, hand.softAces - 1};
}

constexpr bool isBust(int total) {
  return total > handLimit;
}

// A hand over the limit counts its soft aces down one at a time while it still is.
constexpr HandValue softAcesCountedDown(HandValue hand) {
  while (isBust(hand.total) && hand.softAces > 0)
    hand = countSoftAceDown(hand);
  return hand;
}

// Two opening cards of 21 or more are an ace and a ten-valued card, or a pair of aces (22).
constexpr bool isPairOfAces(HandValue opening) {
  return opening.total >= handLimit && opening.softAces >= 2;
}
constexpr bool isNatural(HandValue opening) {
  return opening.total >= handLimit && !isPairOfAces(opening);
}

}  // namespace blackjack
