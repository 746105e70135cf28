/*
 * Plays one new game per seed, counting up from 1, and remembers those that fit, so asking again
 * for an earlier match plays nothing.
 */
#include "SeedSearch.h"

namespace blackjack::e2e {

std::optional<int> SeedSearch::seed(std::size_t n) {
  while (found_.size() <= n && tried_ < lastSeed_) {
    GameSession game(++tried_);
    if (!game.start()) {
      // Uses up the range, so that later calls do not try to start further games.
      tried_ = lastSeed_;
      break;
    }
    if (fits_(game)) found_.push_back(tried_);
  }
  if (n < found_.size()) return found_[n];
  return std::nullopt;
}

bool reachFirstChoice(GameSession& game) {
  game.bet("10");
  if (game.prompt() && game.prompt()->kind == Prompt::insurance) game.answer("N");
  return game.prompt() && game.prompt()->kind == Prompt::jouez;
}

std::vector<Card> handAtPrompt(const GameSession& game) {
  if (!game.prompt() || game.prompt()->kind != Prompt::jouez) return {};
  return readHand(game.terminal().screenAt(game.promptStep()), game.prompt()->row - 2);
}

}  // namespace blackjack::e2e
