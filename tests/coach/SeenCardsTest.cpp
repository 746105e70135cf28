// The coach knows only what the round tells it. Over thousands of rounds played by a bot (every
// key, odd bets, the pack run down and gathered again), what it asks the engine at each question
// is what the table shows: the cards read off the state record and the deal marks as the steps
// leave them, and its numbers were set going before the question was asked.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "coach/Coach.h"
#include "game/Game.h"
#include "game/RoundWatcher.h"
#include "play/RunGame.h"
#include "support/BotPlayer.h"
#include "support/Fakes.h"

namespace blackjack::testing {
namespace {

std::string shown(const odds::Situation& s) {
  std::ostringstream out;
  const auto ranks = [&out](const std::vector<odds::Rank>& cards) {
    out << "[";
    for (const odds::Rank rank : cards)
      out << " " << rank;
    out << " ]";
  };
  out << (s.at == odds::Moment::insurance ? "insurance" : "play") << " up " << s.dealerUp
      << " hand ";
  ranks(s.hand);
  out << " other ";
  ranks(s.otherHand);
  out << (s.splitSecondHand ? " second" : "") << (s.otherHandDoubled ? " other doubled" : "")
      << " gone";
  for (const int count : s.gone)
    out << " " << count;
  return out.str();
}

// The player's cards as the steps deal them, read off the record after each step, the way the
// table shows them.
struct TableView {
  void stepRan(const TableState& s, Step step) {
    const auto rank = [&s](int slot) { return s.deckRank[slot]; };
    switch (step) {
      case Step::openingDeal:
        // Three cards carry this round's mark: the up card is the one the record keeps no
        // slot of.
        for (int slot = 1; slot <= deckSize; ++slot) {
          if (s.dealtInRound[slot] == s.roundNumber && slot != s.holeCardIndex &&
              slot != s.firstCardIndex)
            dealerUp = rank(slot);
        }
        main = {rank(s.firstCardIndex)};
        second.clear();
        break;
      case Step::nextPlayerCard:
      case Step::nextPlayerCardPlaced:
        (s.handIndex == secondHand ? second : main).push_back(rank(s.cardIndex));
        break;
      case Step::splitHands:
        main = {rank(s.firstCardIndex)};
        second = {rank(s.secondCardIndex)};
        break;
      default:
        break;
    }
  }

  odds::Situation at(const TableState& s, odds::Moment moment) const {
    odds::Situation seen;
    seen.at = moment;
    seen.dealerUp = dealerUp;
    const bool onSecond = s.splitState == SplitState::secondHandInPlay;
    seen.hand = onSecond ? second : main;
    if (s.splitState != SplitState::none) seen.otherHand = onSecond ? main : second;
    seen.splitSecondHand = onSecond;
    seen.otherHandDoubled = onSecond && s.stake[mainHand] > s.bet;
    for (int slot = 1; slot <= deckSize; ++slot) {
      const int mark = s.dealtInRound[slot];
      if (mark != 0 && mark != s.roundNumber) ++seen.gone[s.deckRank[slot]];
    }
    return seen;
  }

  odds::Rank dealerUp = 0;
  std::vector<odds::Rank> main;
  std::vector<odds::Rank> second;
};

// Stands in front of the coach and checks, at each question, what the coach asked about.
struct Checker final : RoundWatcher {
  Checker(coach::Coach& coach, const Game& game, const TableView& view,
          const std::vector<odds::Situation>& asked)
      : coach(coach), game(game), view(view), asked(asked) {}

  void happened(const RoundEvent& event) override {
    const std::size_t before = asked.size();
    coach.happened(event);
    const auto* question = std::get_if<Asked>(&event);
    if (question == nullptr) return;
    ++questions;
    const odds::Moment at =
        question->question == Question::insurance ? odds::Moment::insurance : odds::Moment::play;
    const std::string expected = shown(view.at(game.state, at));
    if (asked.empty() || shown(asked.back()) != expected) {
      faults.push_back("round " + std::to_string(game.state.roundNumber) + ": asked about " +
                       (asked.empty() ? "nothing" : shown(asked.back())) + ", the table shows " +
                       expected);
    }
    if (asked.size() != before) ++unforeseen;
  }

  coach::Coach& coach;
  const Game& game;
  const TableView& view;
  const std::vector<odds::Situation>& asked;
  int questions = 0;
  int unforeseen = 0;  // questions whose numbers were only set going once asked
  std::vector<std::string> faults;
};

TEST(SeenCards, AtEveryQuestionTheCoachAsksAboutWhatTheTableShows) {
  for (const std::int64_t seed : {7, 2026, 4242}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 choices(static_cast<unsigned>(seed));
    VirtualClock clock;
    RecordingScreen screen;
    RecordingToneDevice tones(clock);
    GameRandom random;
    BotPlayer bot(clock, 3000, [&](unsigned bound) { return choices() % bound; });
    Game game(Ports{screen, bot, clock, tones, random}, GameOptions{Micros{1'200'000}, seed});
    bot.watch(game);

    std::vector<odds::Situation> asked;
    coach::Coach coach(coach::Engine{
        [&asked](const odds::Situation& s, std::stop_token) -> std::optional<odds::Answer> {
          asked.push_back(s);
          return odds::Answer{{{odds::Choice::rester, 0}}, odds::Choice::rester};
        },
        [](std::function<void(std::stop_token)> work) {
          work({});
          return std::jthread{};
        }});
    coach.attach(game);
    TableView view;
    Checker checker(coach, game, view, asked);
    game.watcher = &checker;

    // The cards of earlier rounds out of the pack: fewer after a step, the pack was gathered.
    const auto outOfPack = [&game] {
      const BySlot& marks = game.state.dealtInRound;
      return std::count_if(marks.begin() + 1, marks.end(), [&game](int mark) {
        return mark != 0 && mark != game.state.roundNumber;
      });
    };
    startUp(game);
    int gathered = 0;
    for (Step step = Step::startRound; step != Step::gameOver;) {
      game.wait.honourPending();
      const auto before = outOfPack();
      const Step ran = step;
      step = runStep(game, step);
      view.stepRan(game.state, ran);
      gathered += outOfPack() < before ? 1 : 0;
    }
    ASSERT_TRUE(checker.faults.empty())
        << checker.faults.size() << " faults, the first " << checker.faults.front();
    EXPECT_EQ(checker.unforeseen, 0);
    // Enough of everything to show it: questions, and the pack gathered again many times.
    EXPECT_GT(checker.questions, 3000);
    EXPECT_GT(gathered, 50);
    EXPECT_GT(coach.figures().splits, 10);
    EXPECT_GT(coach.figures().insurancesTaken, 10);
    EXPECT_GT(coach.figures().doubles, 100);
  }
}

}  // namespace
}  // namespace blackjack::testing
