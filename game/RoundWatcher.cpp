#include "game/RoundWatcher.h"

#include "game/Game.h"

namespace blackjack {

Key waitForAnswer(Game& game, Question question) {
  if (game.watcher == nullptr) return game.wait.waitKey();
  game.watcher->asked(game, question);
  game.state.keyText = game.wait.waitKey();
  game.watcher->answered(game, question);
  return game.state.keyText;
}

}  // namespace blackjack
