#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "coach/AdviceWork.h"
#include "coach/SeenCards.h"
#include "coach/SessionFigures.h"
#include "display/Aside.h"
#include "game/RoundWatcher.h"
#include "odds/Odds.h"

namespace blackjack::coach {

// How the coach works out its numbers: the evaluator, the threads it runs on, and what wakes
// the game's key wait when numbers are in.
struct Engine {
  Evaluator evaluate;
  StartThread start = plainThread;
  std::function<void()> ready{};
};

// Follows the session for its figures and, given an evaluator, coaches the player: from the
// moment the cards of a question are known it works out the expected result of every choice,
// away from the game's thread; it shows them outside the table once they are in (a line saying
// they are being worked out until then), takes them away with the answer, and keeps count of
// the answers that gave expected result away. The game never waits for it: an answer given
// before the numbers lets them go, and that decision is not graded.
class Coach final : public RoundWatcher {
 public:
  Coach() = default;
  explicit Coach(Engine engine) : engine_(std::move(engine)) {}
  ~Coach() override;
  Coach(const Coach&) = delete;
  Coach& operator=(const Coach&) = delete;

  // Before start-up: from then on the screen shows the panel where it has the room.
  void attach(Game& game);

  void happened(const RoundEvent& event) override;

  bool coaching() const { return static_cast<bool>(engine_.evaluate); }
  const SessionFigures& figures() const { return figures_; }

 private:
  enum class Shown { nothing, working, numbers };

  // The question stands: its numbers are shown beside it as soon as they are in.
  void ask(const Asked& question);
  // The panel goes with the answer; a decision is graded and its numbers let go.
  void answer(const Answered& answer);
  // The work for `situation`: the one in hand if it is for the same, else a new one.
  void workOn(const odds::Situation& situation);
  // Lets the work in hand go: the engine is asked to stop and its thread joined once ended.
  void letGo();
  void joinEnded();
  // Before each present: draws what the work in hand has come to, while the question stands.
  void draw(Game& game);
  // The decision taken at the question, graded against the numbers if they came in time.
  void grade(odds::Choice choice);

  Engine engine_;
  SeenCards seen_;
  SessionFigures figures_;
  Aside* aside_ = nullptr;            // the place beside the table the panel is drawn in
  std::unique_ptr<AdviceWork> work_;  // the numbers of the question in hand, or of the next
  std::vector<std::unique_ptr<AdviceWork>> stopping_;
  bool standing_ = false;  // a question stands, with the panel beside it
  Shown shown_ = Shown::nothing;
};

}  // namespace blackjack::coach
