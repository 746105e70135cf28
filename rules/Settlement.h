#pragma once

#include "rules/Hand.h"

namespace blackjack {

inline constexpr int fiveCards = 5;

// Five or more cards under 21 win at once; five at exactly 21 play on like any 21.
constexpr bool winsOnFiveCards(int cardCount, int total) {
  return cardCount >= fiveCards && total < handLimit;
}

// A pair is two cards of one rank: a ten and a king are no pair.
constexpr bool isPair(int firstRank, int secondRank) {
  return firstRank == secondRank;
}
// One split a round, of the hand's first two cards.
constexpr bool maySplit(bool splitInPlay, int cardCount) {
  return !splitInPlay && cardCount <= 2;
}
// A double on the first two cards of any hand, a split hand's included.
constexpr bool mayDouble(int cardCount) {
  return cardCount == 2;
}

// How a player hand stands against the dealer's final total: a bust hand loses first, then a
// bust dealer loses, then the higher total wins.
enum class HandResult { win, loss, tie };
constexpr HandResult settle(int playerTotal, int dealerTotal) {
  if (isBust(playerTotal)) return HandResult::loss;
  if (isBust(dealerTotal)) return HandResult::win;
  if (playerTotal < dealerTotal) return HandResult::loss;
  if (playerTotal > dealerTotal) return HandResult::win;
  return HandResult::tie;
}

// What each result moves into the balance. A settled hand pays 1 to 1 on its stake (twice the
// bet when doubled); the bonuses and the insurance go on the bet itself.
constexpr float stakePaid(HandResult result) {
  return result == HandResult::win ? 1.0f : result == HandResult::loss ? -1.0f : 0.0f;
}
inline constexpr float naturalPaid = 1.5f;       // 3 to 2
inline constexpr float fiveCardsPaid = 2.0f;     // 2 to 1
inline constexpr float insuranceCost = 0.5f;     // half the bet, lost when the dealer has none
inline constexpr float insuranceWonPaid = 1.0f;  // the half bet paid 2 to 1
inline constexpr float insuranceLostPaid = -insuranceCost;

// The bonus paid at once on the bet: five cards or more are the five-card win, fewer a natural.
constexpr float bonusPaid(int cardCount) {
  return cardCount >= fiveCards ? fiveCardsPaid : naturalPaid;
}

}  // namespace blackjack
