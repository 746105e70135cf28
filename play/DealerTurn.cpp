#include "play/DealerTurn.h"

#include <string_view>

#include "cards/Scoring.h"
#include "display/Layout.h"
#include "game/Game.h"
#include "play/Dealing.h"
#include "play/Remarks.h"

namespace blackjack {

namespace {

bool bust(const TableState& s, int hand) {
  return s.handTotal[hand] > 21;
}

// The dealer draws on 16 or less and on a soft 17, stands on a hard 17 and on 18 to 21, and
// counts a soft ace as 1 whenever the total passes 21.
void playDealerHand(Game& game) {
  TableState& s = game.state;
  s.handIndex = dealerHand;
  for (;;) {
    const int total = s.handTotal[dealerHand];
    if (total < 17 || (total == 17 && s.softAces[dealerHand] > 0)) {
      ++s.dealerCardCount;
      s.handIndex = dealerHand;
      positionCard(s);
      dealCard(game);
      continue;
    }
    if (total <= 21) return;
    if (s.softAces[dealerHand] != 0) {
      convertSoftAce(s, dealerHand);
      continue;
    }
    game.console.placeCursor(6, s.cardCol + 13);
    game.console.printLine("Je saute");
    return;
  }
}

// The hand's stake moves into or out of the balance and the dealer comments on the message
// row.
Step book(Game& game, float sign, std::string_view remark) {
  TableState& s = game.state;
  s.balance += sign * s.stake[s.handIndex];
  game.console.placeCursor(messageRow, 2);
  game.console.printSpaces(playWidth);
  game.console.placeCursor(messageRow, 12);
  game.console.printLine(remark);
  return Step::afterSettlement;
}

}  // namespace

Step dealerTurn(Game& game) {
  TableState& s = game.state;
  s.handIndex = mainHand;
  revealHoleCard(game);
  // A bust main hand is lost without the dealer playing, unless the second hand of a split
  // still stands: that hand is settled against the dealer's hand played out to its end.
  const bool secondHandStands =
      s.splitState == SplitState::secondHandInPlay && !bust(s, secondHand);
  if (bust(s, mainHand) && !secondHandStands) return Step::loseHand;

  playDealerHand(game);
  s.handIndex = mainHand;
  game.console.placeCursor(dealerTotalRow, s.cardCol + totalOffsetCol);
  game.console.printLine("Total");
  game.console.placeCursor(dealerTotalNumberRow, s.cardCol + totalOffsetCol);
  game.console.printNumber(static_cast<float>(s.handTotal[dealerHand]));
  return Step::settleHand;
}

Step settleHand(Game& game) {
  const TableState& s = game.state;
  const int player = s.handTotal[s.handIndex];
  const int dealer = s.handTotal[dealerHand];
  if (player > 21) return Step::loseHand;
  if (dealer > 21) return Step::winHand;
  if (player < dealer) return Step::loseHand;
  if (player > dealer) return Step::winHand;
  game.console.placeCursor(messageRow, 24);
  game.console.printLine("Egalite");
  return Step::afterSettlement;
}

Step winHand(Game& game) {
  return book(game, 1.0f, winRemark(game.state.remarkIndex));
}

Step loseHand(Game& game) {
  return book(game, -1.0f, lossRemark(game.state.remarkIndex));
}

Step afterSettlement(Game& game) {
  TableState& s = game.state;
  if (s.splitState != SplitState::none) {
    s.splitState = SplitState::none;
    s.handIndex = secondHand;
    return Step::settleHand;
  }
  return Step::endRound;
}

Step endRound(Game& game) {
  game.console.placeCursor(messageRow, 25);
  game.pause();
  return Step::startRound;
}

}  // namespace blackjack
