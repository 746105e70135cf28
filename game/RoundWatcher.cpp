/*
 * Hands events to the game's watcher when there is one; a question is told before the wait for its
 * key, so the watcher hears it first.
 */
#include "game/RoundWatcher.h"

#include "cards/Hands.h"
#include "game/Game.h"

namespace blackjack {

void tell(Game& game, const RoundEvent& event) {
  if (game.watcher != nullptr) game.watcher->happened(event);
}

std::optional<Choice> waitForChoice(Game& game, Question question) {
  TableState& s = game.state;
  tell(game, Asked{question, s.handIndex, handValue(s, s.handIndex), s.playerCardCount});
  s.keyText = game.wait.waitKey();
  return choiceOf(question, s.keyText);
}

}  // namespace blackjack
