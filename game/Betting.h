#pragma once

namespace blackjack {

class Console;
class RandomSource;
struct Game;

enum class BetResult { accepted, endOfGame };

// The bet prompt: shows the balance, reads the bet line and refuses it until it is a bet from
// 1 to 500 (or "FIN" / "fin", which ends the game). An accepted bet sets bet and both stakes,
// and stirs the random source by the amount bet.
BetResult promptBet(Game& game);
void showBalance(Console& console, float balance);  // the balance line, at the print position
void discardRandomValues(RandomSource& random, int count);

// One showing of the prompt: the table cleared, the balance and the prompt drawn, one line read
// and answered. A refusal's message is left on the screen until the next showing blanks it.
enum class BetAnswer { accepted, refused, endOfGame };
BetAnswer askForBet(Game& game);

}  // namespace blackjack
