#include "game/Betting.h"

#include "game/Game.h"

namespace blackjack {

BetResult promptBet(Game&) {
  return BetResult::endOfGame;
}
void showBalance(Game&) {}
void discardRandomValues(Game&, int) {}

}  // namespace blackjack
