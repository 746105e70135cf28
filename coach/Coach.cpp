#include "coach/Coach.h"

#include <exception>

#include "cards/Hands.h"
#include "coach/AdvicePanel.h"
#include "game/Game.h"

namespace blackjack::coach {

namespace {

// The engine's name for a choice of the game.
odds::Choice oddsChoiceOf(Choice choice) {
  switch (choice) {
    case Choice::takeCard:
      return odds::Choice::carte;
    case Choice::doubleDown:
      return odds::Choice::doubler;
    case Choice::split:
      return odds::Choice::paires;
    case Choice::stand:
      return odds::Choice::rester;
    case Choice::takeInsurance:
      return odds::Choice::assurance;
    case Choice::refuseInsurance:
      break;
  }
  return odds::Choice::sansAssurance;
}

const odds::ChoiceValue* valueOf(const odds::Answer& answer, odds::Choice choice) {
  for (const odds::ChoiceValue& value : answer.choices) {
    if (value.choice == choice) return &value;
  }
  return nullptr;
}

}  // namespace

Coach::~Coach() {
  // Every engine asked to stop first, so that they end together.
  if (work_) work_->abandon();
}

void Coach::attach(Game& game) {
  game.watcher = this;
  if (!coaching()) return;
  aside_ = &game.console.aside();
  game.console.aside().use();
  game.wait.beforePresent([this, &game] { draw(game); });
}

void Coach::happened(const RoundEvent& event) {
  seen_.happened(event);
  figures_.happened(event);
  if (!coaching()) return;
  joinEnded();
  std::visit(Overloaded{
                 // The numbers are set going as soon as the cards of a question are known,
                 // ahead of the game's pause before it.
                 [this](const CardDealt& card) {
                   if (const auto at = seen_.questionAfter(card))
                     workOn(seen_.situation(*at, card.hand));
                 },
                 [this](const InsuranceSettled&) {
                   workOn(seen_.situation(odds::Moment::play, mainHand));
                 },
                 [this](const Asked& question) { ask(question); },
                 [this](const Answered& given) { answer(given); },
                 [this](const RoundEnded&) { letGo(); },
                 [](const auto&) {},
             },
             event);
}

void Coach::workOn(const odds::Situation& situation) {
  if (work_ && work_->situation() == situation) return;
  letGo();
  try {
    work_ = std::make_unique<AdviceWork>(engine_.evaluate, situation, engine_.start, engine_.ready);
  } catch (const std::exception&) {
    // No memory for it: the question goes without numbers.
    work_.reset();
  }
}

void Coach::letGo() {
  if (!work_) return;
  work_->abandon();
  if (!work_->ended()) {
    try {
      stopping_.push_back(std::move(work_));
    } catch (const std::exception&) {
      // No room to keep it: waited for here instead.
    }
  }
  work_.reset();
}

void Coach::joinEnded() {
  std::erase_if(stopping_, [](const std::unique_ptr<AdviceWork>& work) { return work->ended(); });
}

void Coach::ask(const Asked& question) {
  const odds::Moment at =
      question.question == Question::insurance ? odds::Moment::insurance : odds::Moment::play;
  workOn(seen_.situation(at, question.hand));
  standing_ = true;
}

void Coach::draw(Game& game) {
  if (!standing_) return;
  Shown now = Shown::nothing;
  if (work_ && work_->state() == AdviceWork::State::working) now = Shown::working;
  if (work_ && work_->state() == AdviceWork::State::ready) now = Shown::numbers;
  if (now == shown_) return;
  shown_ = now;
  Aside& aside = game.console.aside();
  // The hand as the game counts it, where the question stands.
  const HandValue hand = handValue(game.state, game.state.handIndex);
  switch (now) {
    case Shown::nothing:
      aside.clear();
      break;
    case Shown::working:
      showWorking(aside, hand, work_->situation());
      break;
    case Shown::numbers:
      showAdvice(aside, hand, work_->situation(), work_->answer());
      break;
  }
}

void Coach::answer(const Answered& given) {
  if (aside_ != nullptr) aside_->clear();
  standing_ = false;
  shown_ = Shown::nothing;
  // A choice the game refuses is no decision: the question comes back, and its numbers stay.
  if (given.refused) return;
  grade(oddsChoiceOf(given.choice));
  letGo();
}

void Coach::grade(odds::Choice choice) {
  if (!work_) {
    ++figures_.inPlay.questionsUnanswered;
    return;
  }
  switch (work_->state()) {
    case AdviceWork::State::working:
      ++figures_.inPlay.decisionsNotGraded;
      return;
    case AdviceWork::State::failed:
      ++figures_.inPlay.questionsUnanswered;
      return;
    case AdviceWork::State::none:
      return;
    case AdviceWork::State::ready:
      break;
  }
  const odds::Answer& advice = work_->answer();
  const odds::ChoiceValue* chosen = valueOf(advice, choice);
  const odds::ChoiceValue* best = valueOf(advice, advice.best);
  if (chosen == nullptr || best == nullptr) return;
  const double givenAway = best->value - chosen->value;
  if (givenAway > 1e-12) {
    ++figures_.inPlay.decisionsOffBest;
    figures_.inPlay.expectedGivenAway += givenAway;
  }
}

}  // namespace blackjack::coach
