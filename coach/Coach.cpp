#include "coach/Coach.h"

#include <exception>

#include "cards/Hands.h"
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

bool sameSituation(const odds::Situation& a, const odds::Situation& b) {
  return a.at == b.at && a.dealerUp == b.dealerUp && a.hand == b.hand &&
         a.otherHand == b.otherHand && a.splitSecondHand == b.splitSecondHand && a.gone == b.gone &&
         a.otherHandDoubled == b.otherHandDoubled;
}

// The hand's total, an ace counted 11 where that does not take it over 21.
int totalOf(const std::vector<odds::Rank>& hand) {
  int total = 0;
  bool ace = false;
  for (const odds::Rank rank : hand) {
    total += rank > 10 ? 10 : rank;
    ace = ace || rank == 1;
  }
  return ace && total + 10 <= 21 ? total + 10 : total;
}

// Whether the hand just dealt a card is asked about next: not over 21, not a natural, not
// ended by a double or by five cards under 21.
bool promptFollows(const TableState& s, const std::vector<odds::Rank>& hand, Step next) {
  const int total = totalOf(hand);
  if (total > 21 || s.action == Action::doubleDown) return false;
  if (next == Step::playerNaturalCheck && hand.size() == 2 && total == 21) return false;
  return !(hand.size() >= 5 && total < 21);
}

}  // namespace

Coach::~Coach() {
  // Every engine asked to stop first, so that they end together.
  if (work_) work_->abandon();
}

void Coach::attach(Game& game) {
  game.watcher = this;
  if (!coaching()) return;
  game.console.aside().use();
  game.wait.beforePresent([this, &game] { draw(game); });
}

void Coach::stepRan(Game& game, Step step, Step next) {
  const TableState& s = game.state;
  seen_.stepRan(s, step);
  figures_.stepRan(s, step, next, balanceBefore_);
  balanceBefore_ = s.balance;
  if (!coaching()) return;
  joinEnded();
  if (step == Step::playerPrompt || step == Step::offerInsurance) {
    // Back at the same prompt, the choice was refused: no decision, and the numbers stay.
    const bool decided = step == Step::offerInsurance || next != Step::playerPrompt;
    if (answer_ && decided) {
      grade(*answer_);
      letGo();
    }
    answer_.reset();
  }
  if (step == Step::endRound) letGo();
  foresee(s, step, next);
}

void Coach::foresee(const TableState& s, Step step, Step next) {
  odds::Moment at = odds::Moment::play;
  if (step == Step::nextPlayerCard || step == Step::nextPlayerCardPlaced) {
    const odds::Situation play = seen_.situation(s, odds::Moment::play);
    if (play.hand.size() < 2 || !promptFollows(s, play.hand, next)) return;
    if (next == Step::playerNaturalCheck && s.insuranceOffered == 1) at = odds::Moment::insurance;
  } else if (step != Step::offerInsurance || s.insuranceOffered == 0) {
    return;
  }
  workOn(seen_.situation(s, at));
}

void Coach::workOn(const odds::Situation& situation) {
  if (work_ && sameSituation(work_->situation(), situation)) return;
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

void Coach::asked(Game& game, Question question) {
  if (!coaching()) return;
  const odds::Moment at =
      question == Question::insurance ? odds::Moment::insurance : odds::Moment::play;
  workOn(seen_.situation(game.state, at));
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

void Coach::answered(Game& game, Question question) {
  if (!coaching()) return;
  const std::optional<odds::Choice> choice = choiceOf(question, game.state.keyText);
  // A key the question does not take beeps and the question stays, with its advice.
  if (!choice) return;
  game.console.aside().clear();
  standing_ = false;
  shown_ = Shown::nothing;
  answer_ = choice;
}

void Coach::grade(odds::Choice choice) {
  if (!work_) {
    ++figures_.questionsUnanswered;
    return;
  }
  switch (work_->state()) {
    case AdviceWork::State::working:
      ++figures_.decisionsNotGraded;
      return;
    case AdviceWork::State::failed:
      ++figures_.questionsUnanswered;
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
    ++figures_.decisionsOffBest;
    figures_.expectedGivenAway += givenAway;
  }
}

}  // namespace blackjack::coach
