#include "game/RoundWatcher.h"

#include "game/Game.h"

namespace blackjack {

std::string waitForAnswer(Game& game, Question question) {
  if (game.watcher == nullptr) return game.keyboard.waitKey();
  game.watcher->asked(game, question);
  game.state.keyText = game.keyboard.waitKey();
  game.watcher->answered(game, question);
  return game.state.keyText;
}

}  // namespace blackjack
