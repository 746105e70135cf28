#pragma once

#include <functional>
#include <optional>

#include "coach/SeenCards.h"
#include "coach/SessionFigures.h"
#include "odds/Odds.h"
#include "play/RoundWatcher.h"

namespace blackjack::coach {

// What gives the expected result of each choice: the odds engine, or a stand-in in tests;
// nothing for a situation it cannot take.
using Evaluator = std::function<std::optional<odds::Answer>(const odds::Situation&)>;

// Follows the session for its figures and, given an evaluator, coaches the player: at each
// question it works out the expected result of every choice once, shows it outside the table
// with the question, takes it away with the answer, and keeps count of the answers that gave
// expected result away.
class Coach final : public RoundWatcher {
 public:
  explicit Coach(Evaluator evaluate = {}) : evaluate_(std::move(evaluate)) {}

  // Before start-up: from then on the screen shows the panel where it has the room.
  void attach(Game& game);

  void stepRan(Game& game, Step step, Step next) override;
  void asked(Game& game, Question question) override;
  void answered(Game& game, Question question) override;

  bool coaching() const { return static_cast<bool>(evaluate_); }
  const SessionFigures& figures() const { return figures_; }

 private:
  // The question of the advice in hand: asked again (after a wrong key or a refused choice)
  // it is the same question, and the advice is not worked out again.
  struct Asked {
    int round;
    Question question;
    int hand;
    int cards;
    SplitState split;
    friend bool operator==(const Asked&, const Asked&) = default;
  };

  Evaluator evaluate_;
  SeenCards seen_;
  SessionFigures figures_;
  float balanceBefore_ = 0;
  std::optional<Asked> asked_;
  std::optional<odds::Answer> advice_;
};

}  // namespace blackjack::coach
