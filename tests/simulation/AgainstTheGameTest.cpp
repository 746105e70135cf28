// The simulator against the game's own step machine: the same seed and the same choices give
// the same result and leave the same pack, round by round, over thousands of rounds with the
// pack running down and reshuffled, whichever rule the dealer plays by.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SimulatorTable.h"
#include "odds/Study.h"
#include "play/RunGame.h"
#include "rules/DealerRuleSeam.h"
#include "simulation/ChartPlayer.h"
#include "simulation/Pack.h"

namespace blackjack::testing {
namespace {

// The chart of a full pack, as --simulate plays by it.
const odds::Chart& fullPackChart() {
  static const odds::Study study = odds::studyPack({}, 4);
  return study.chart;
}

// What the rounds played through: their sum, the pack's reshuffles, and how many rounds took
// each path worth seeing at the table.
struct Figures {
  double sum = 0;
  long reshuffles = 0;
  int splits = 0, doubles = 0, insurances = 0, naturals = 0, fives = 0;
};

void countPaths(const std::vector<Key>& keys, const simulation::RoundResult& r, Figures& f) {
  const auto has = [&](char c) {
    return std::find(keys.begin(), keys.end(), keys::character(c)) != keys.end();
  };
  f.splits += has('P') ? 1 : 0;
  f.doubles += has('D') ? 1 : 0;
  f.insurances += has('O') ? 1 : 0;
  f.naturals += r.ending == simulation::Ending::natural ? 1 : 0;
  f.fives += r.ending == simulation::Ending::fiveCards ? 1 : 0;
}

// Plays `rounds` rounds on the simulator and at the table side by side, one round of each at a
// time, the table typing the bet of 1 (after a 0 that releases the pack, for a fresh pack) and
// the keys of the simulator's choices.
Figures playSideBySide(std::int64_t seed, simulation::Chooser& player, int rounds, bool freshPack) {
  GameRandom random;
  random.seedRandom(seed);
  simulation::Pack pack(random);
  KeyRecorder recorder(player);

  SeededTable table(seed);
  Game& game = table.game;
  startUp(game);
  Step step = Step::startRound;
  Figures figures;
  for (int round = 1; round <= rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    recorder.keys.clear();
    const simulation::RoundResult simulated = simulation::playRound(pack, recorder, freshPack);
    figures.sum += simulated.result;
    countPaths(recorder.keys, simulated, figures);

    table.input.type(freshPack ? "0\r1\r" : "1\r");
    for (Key key : recorder.keys)
      table.input.type(key);
    const float before = game.state.balance;
    step = runUntil(game, step, Step::endRound);
    EXPECT_EQ(step, Step::endRound);
    EXPECT_EQ(double(game.state.balance - before), simulated.result);
    EXPECT_TRUE(table.input.empty()) << "the table asked fewer questions than the simulator";
    for (int slot = 1; slot <= deckSize; ++slot) {
      EXPECT_EQ(game.state.dealtInRound[static_cast<std::size_t>(slot)],
                pack.marks()[static_cast<std::size_t>(slot - 1)])
          << "slot " << slot;
    }
    if (::testing::Test::HasFailure()) break;
    step = runStep(game, Step::endRound);
  }
  figures.reshuffles = pack.reshuffles();
  return figures;
}

TEST(AgainstTheGame, TheSameSeedAndChoicesGiveTheSameRoundsAtTheTable) {
  struct Case {
    const char* name;
    std::int64_t seed;
    bool anyChoice;  // otherwise the chart's
    bool freshPack;
    bool dealerDrawsOnSoft17;
  };
  const Case cases[] = {
      {"the chart, the pack running down", 1, false, false, true},
      {"the chart, another seed", 20261225, false, false, true},
      {"every kind of choice", 7, true, false, true},
      {"every kind of choice, another seed", 424242, true, false, true},
      {"every kind of choice, each round from a full pack", 99, true, true, true},
      {"every kind of choice, the dealer standing on soft 17", 7, true, false, false},
  };
  constexpr int rounds = 3000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SoftSeventeenRule rule(c.dealerDrawsOnSoft17);
    simulation::ChartPlayer chart(&fullPackChart());
    AnyChoice any(static_cast<std::uint32_t>(c.seed));
    simulation::Chooser& player = c.anyChoice ? static_cast<simulation::Chooser&>(any) : chart;
    const Figures f = playSideBySide(c.seed, player, rounds, c.freshPack);
    // A pack runs down in about ten rounds; a fresh one each round is never short.
    if (c.freshPack) {
      EXPECT_EQ(f.reshuffles, 0);
    } else {
      EXPECT_GT(f.reshuffles, rounds / 20);
    }
    EXPECT_GT(f.splits, 10);
    EXPECT_GT(f.doubles, 10);
    EXPECT_GT(f.naturals, 10);
    EXPECT_GT(f.fives, 3);
    if (c.anyChoice) {
      EXPECT_GT(f.insurances, 10);
    }
  }
}

// The dealer's rule switched in the one place it is written changes the simulator's rounds as
// it changes the game's (both still agree round by round, above).
TEST(AgainstTheGame, TheDealersRuleChangesTheSimulatorWithTheGame) {
  const auto sumOf = [](bool dealerDraws) {
    SoftSeventeenRule rule(dealerDraws);
    AnyChoice any(7);
    return playSideBySide(7, any, 500, false).sum;
  };
  EXPECT_NE(sumOf(true), sumOf(false));
}

}  // namespace
}  // namespace blackjack::testing
