#include "game/RunGame.h"

#include "game/Game.h"

namespace blackjack {

void runGame(Game& game) {
  // Placeholder until the round is built: show the console and wait for one key.
  game.keyboard.installSoundToggle();
  game.keyboard.waitKey();
}

}  // namespace blackjack
