#pragma once

namespace blackjack {

struct Game;

// The program's game: start-up, then rounds until "FIN" or "fin" is typed at the bet prompt.
void runGame(Game& game);

}  // namespace blackjack
