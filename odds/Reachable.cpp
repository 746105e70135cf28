/*
 * Replays hands card by card to find a point before the last card where the game would have
 * stopped dealing. unreachableHands tests the hand being decided on and, when that is a split's
 * second hand, the finished first hand too; a stop found becomes a reason in words.
 */
#include "odds/Reachable.h"

#include <cstddef>
#include <vector>

#include "rules/Settlement.h"

namespace blackjack::odds {

namespace {

// What the game does once a hand holds its cards so far.
enum class Next { prompt, natural, bust, fiveCardWin };

Next nextAfter(const std::vector<Rank>& ranks, std::size_t cards, bool splitHand) {
  HandValue hand;
  for (std::size_t i = 0; i < cards; ++i)
    hand = softAcesCountedDown(withCard(hand, ranks[i]));
  if (isBust(hand.total)) return Next::bust;
  if (cards == 2 && hand.total == handLimit && !splitHand) return Next::natural;
  if (winsOnFiveCards(int(cards), hand.total)) return Next::fiveCardWin;
  return Next::prompt;
}

// The first card count before the last at which the hand stopped; the prompt when none.
Next stopBeforeLast(const std::vector<Rank>& ranks, bool splitHand) {
  // The last card is left out, since a finished first hand may bust on it. 10, 6, 9, 2 stops at
  // three cards with 25, so the 2 could not have been dealt.
  for (std::size_t cards = 2; cards < ranks.size(); ++cards) {
    const Next next = nextAfter(ranks, cards, splitHand);
    if (next != Next::prompt) return next;
  }
  return Next::prompt;
}

}  // namespace

std::optional<std::string> unreachableHands(const Situation& s) {
  const bool split = !s.otherHand.empty() || s.splitSecondHand;
  switch (stopBeforeLast(s.hand, split)) {
    case Next::natural:
      return "a natural is paid at once: there is nothing to decide";
    case Next::fiveCardWin:
      return "five cards under 21 have already won";
    case Next::bust:
      return "the hand is over 21";
    case Next::prompt:
      break;
  }
  // Until the second hand is played, the other hand has one card and nothing to replay.
  if (!s.splitSecondHand) return std::nullopt;
  switch (stopBeforeLast(s.otherHand, true)) {
    case Next::fiveCardWin:
      return "five cards under 21 ended the round";
    case Next::bust:
      return "the first hand of a split went over 21 before its last card";
    default:
      return std::nullopt;
  }
}

}  // namespace blackjack::odds
