#include "coach/Coach.h"

#include "coach/AdvicePanel.h"
#include "game/Game.h"

namespace blackjack::coach {

namespace {

// The choice a key makes at the question; nothing for a key the question does not take.
std::optional<odds::Choice> choiceOf(Question question, Key keyText) {
  const std::uint8_t key = keyText.code;
  if (question == Question::insurance)
    return key == 'O' || key == 'o' ? odds::Choice::assurance : odds::Choice::sansAssurance;
  switch (key) {
    case 'C':
    case 'c':
      return odds::Choice::carte;
    case 'D':
    case 'd':
      return odds::Choice::doubler;
    case 'P':
    case 'p':
      return odds::Choice::paires;
    case '0':
    case keys::returnKey.code:
      return odds::Choice::rester;
    default:
      return std::nullopt;
  }
}

const odds::ChoiceValue* valueOf(const odds::Answer& answer, odds::Choice choice) {
  for (const odds::ChoiceValue& value : answer.choices) {
    if (value.choice == choice) return &value;
  }
  return nullptr;
}

}  // namespace

void Coach::attach(Game& game) {
  game.watcher = this;
  if (coaching()) game.console.aside().use();
}

void Coach::stepRan(Game& game, Step step, Step next) {
  seen_.stepRan(game.state, step);
  figures_.stepRan(game.state, step, next, balanceBefore_);
  balanceBefore_ = game.state.balance;
}

void Coach::asked(Game& game, Question question) {
  if (!coaching()) return;
  const TableState& s = game.state;
  const Asked now{s.roundNumber, question, s.handIndex, s.playerCardCount, s.splitState};
  if (asked_ != now) {
    asked_ = now;
    const odds::Situation situation = seen_.situation(
        s, question == Question::insurance ? odds::Moment::insurance : odds::Moment::play);
    advice_ = evaluate_(situation);
  }
  if (advice_) showAdvice(game.console.aside(), *advice_);
}

void Coach::answered(Game& game, Question question) {
  if (!coaching()) return;
  const std::optional<odds::Choice> choice = choiceOf(question, game.state.keyText);
  // A key the question does not take beeps and the question stays, with its advice.
  if (!choice) return;
  game.console.aside().clear();
  if (!advice_) return;
  const odds::ChoiceValue* chosen = valueOf(*advice_, *choice);
  const odds::ChoiceValue* best = valueOf(*advice_, advice_->best);
  // A choice the game refuses is no decision: the question comes back.
  if (chosen == nullptr || best == nullptr) return;
  const double givenAway = best->value - chosen->value;
  if (givenAway > 1e-12) {
    ++figures_.decisionsOffBest;
    figures_.expectedGivenAway += givenAway;
  }
}

}  // namespace blackjack::coach
