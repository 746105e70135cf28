#pragma once

namespace blackjack {

struct Game;

enum class BetResult { accepted, endOfGame };

// The bet prompt: shows the balance, reads the bet line and refuses it until it is a bet from
// 1 to 500 (or "FIN" / "fin", which ends the game).
BetResult promptBet(Game& game);
void showBalance(Game& game);
void discardRandomValues(Game& game, int count);

}  // namespace blackjack
