#include "play/DealerTurn.h"

#include <string_view>

#include "cards/Hands.h"
#include "cards/Scoring.h"
#include "display/Layout.h"
#include "game/Game.h"
#include "game/RoundWatcher.h"
#include "play/Dealing.h"
#include "play/Remarks.h"
#include "rules/Dealer.h"
#include "rules/Settlement.h"

namespace blackjack {

namespace {

bool bust(const TableState& s, int hand) {
  return isBust(s.handTotal[hand]);
}

// The dealer's texts stand right of the dealer's last card.
int dealerLastCardCol(const TableState& s) {
  return cardPlace(dealerHand, s.dealerCardCount).col;
}

// The dealer plays its hand by the house rule, each card dealt where it goes.
void playDealerHand(Game& game) {
  TableState& s = game.state;
  s.handIndex = dealerHand;
  for (;;) {
    switch (dealerMove(handValue(s, dealerHand))) {
      case DealerMove::draw:
        ++s.dealerCardCount;
        s.handIndex = dealerHand;
        positionCard(s);
        dealCard(game);
        break;
      case DealerMove::countAceDown:
        convertSoftAce(s, dealerHand);
        break;
      case DealerMove::stand:
        return;
      case DealerMove::bust:
        game.console.placeCursor(6, dealerLastCardCol(s) + 13);
        game.console.printLine("Je saute");
        return;
    }
  }
}

// The hand's stake moves into or out of the balance and the dealer comments on the message
// row.
Step book(Game& game, HandResult result, std::string_view remark) {
  TableState& s = game.state;
  const float paid = stakePaid(result) * s.stake[s.handIndex];
  s.balance += paid;
  game.console.placeCursor(messageRow, 2);
  game.console.printSpaces(playWidth);
  game.console.placeCursor(messageRow, 12);
  game.console.printLine(remark);
  tell(game, HandSettled{s.handIndex, result, paid});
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
  const int col = dealerLastCardCol(s) + totalOffsetCol;
  game.console.placeCursor(dealerTotalRow, col);
  game.console.printLine("Total");
  game.console.placeCursor(dealerTotalNumberRow, col);
  game.console.printNumber(static_cast<float>(s.handTotal[dealerHand]));
  return Step::settleHand;
}

Step settleHand(Game& game) {
  const TableState& s = game.state;
  switch (settle(s.handTotal[s.handIndex], s.handTotal[dealerHand])) {
    case HandResult::win:
      return Step::winHand;
    case HandResult::loss:
      return Step::loseHand;
    case HandResult::tie:
      break;
  }
  game.console.placeCursor(messageRow, 24);
  game.console.printLine("Egalite");
  tell(game, HandSettled{s.handIndex, HandResult::tie, 0});
  return Step::afterSettlement;
}

Step winHand(Game& game) {
  return book(game, HandResult::win, winRemark(game.state.remarkIndex));
}

Step loseHand(Game& game) {
  return book(game, HandResult::loss, lossRemark(game.state.remarkIndex));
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
  // Only now is the round over: one left during its last pause is not counted.
  tell(game, RoundEnded{game.state.balance});
  return Step::startRound;
}

}  // namespace blackjack
