// The simulation's threads against the exact figures: each thread deals rounds of its own, so
// that more threads over more rounds give new figures and the interval of the mean holds the
// exact return of the chart as often as a 95% interval should.

#include "simulation/Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "odds/Study.h"

namespace blackjack::simulation {
namespace {

// Stands from 17 on, splits nothing: any chart will do where only the streams matter.
odds::Chart standOnSeventeen() {
  using odds::Choice;
  odds::Chart chart;
  for (int up = 1; up <= 10; ++up) {
    for (int total = 0; total <= 21; ++total) {
      chart.hard[total][up] = total >= 17 ? Choice::rester : Choice::carte;
      chart.soft[total][up] = total >= 18 ? Choice::rester : Choice::carte;
    }
    for (int pair = 0; pair <= 10; ++pair)
      chart.pair[pair][up] = Choice::carte;
  }
  return chart;
}

Tally play(const odds::Chart& chart, long rounds, int threads, std::uint64_t seed) {
  SimulationSetup setup;
  setup.rounds = rounds;
  setup.seed = seed;
  setup.freshPack = true;
  setup.chart = &chart;
  std::atomic<bool> stop{false};
  return simulateOnThreads(setup, threads, stop, [](long) {});
}

double meanOf(const Tally& t) {
  return t.sum / double(t.rounds);
}

// Half the width of the 95% interval of the mean, as the command prints it.
double halfWidthOf(const Tally& t) {
  const double n = double(t.rounds);
  const double mean = meanOf(t);
  return 1.96 * std::sqrt((t.squares - n * mean * mean) / (n - 1)) / std::sqrt(n);
}

TEST(Simulation, MoreThreadsOverProportionallyMoreRoundsGiveNewMeans) {
  constexpr long rounds = 200000;
  const odds::Chart chart = standOnSeventeen();
  const Tally one = play(chart, rounds, 1, 1);
  const Tally two = play(chart, 2 * rounds, 2, 1);
  const Tally four = play(chart, 4 * rounds, 4, 1);
  EXPECT_EQ(one.rounds, rounds);
  EXPECT_EQ(two.rounds, 2 * rounds);
  EXPECT_EQ(four.rounds, 4 * rounds);
  // Threads that replayed one another's rounds would agree to a few millionths; rounds of
  // their own move the mean by about the width of its interval.
  const double apart = halfWidthOf(one) / 20;
  EXPECT_GT(std::abs(meanOf(one) - meanOf(two)), apart);
  EXPECT_GT(std::abs(meanOf(two) - meanOf(four)), apart);
  EXPECT_GT(std::abs(meanOf(one) - meanOf(four)), apart);
}

// The engine's study gives the chart and its exact return from a full pack.
TEST(Simulation, TheIntervalOfEightThreadsHoldsTheExactReturnAsOftenAsItShould) {
  const odds::Study study = odds::studyPack({}, 10);
  int held = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    const Tally t = play(study.chart, 40000, 8, seed * 7919);
    if (std::abs(meanOf(t) - study.chartReturn) <= halfWidthOf(t)) ++held;
  }
  EXPECT_GE(held, 35);
}

TEST(Simulation, OneThreadKeepsTheSeedsOwnRounds) {
  const odds::Chart chart = standOnSeventeen();
  const Tally alone = play(chart, 5000, 1, 12345);
  SimulationSetup setup;
  setup.rounds = 5000;
  setup.seed = 12345;
  setup.freshPack = true;
  setup.chart = &chart;
  std::atomic<long> done{0};
  const std::atomic<bool> stop{false};
  const Tally direct = simulate(setup, done, stop);
  EXPECT_EQ(alone.sum, direct.sum);
  EXPECT_EQ(alone.wins, direct.wins);
}

// More rounds than any test waits for: only a stop or a fault ends them.
SimulationSetup endless(const odds::Chart& chart) {
  SimulationSetup setup;
  setup.rounds = 1L << 40;
  setup.chart = &chart;
  return setup;
}

TEST(Simulation, AStopEndsEveryThreadWithTheRoundsPlayedSoFar) {
  const odds::Chart chart = standOnSeventeen();
  const SimulationSetup setup = endless(chart);
  std::atomic<bool> stop{false};
  long seen = 0;
  const Tally t = simulateOnThreads(setup, 4, stop, [&](long played) {
    seen = played;
    if (played > 0) stop = true;
  });
  EXPECT_GT(seen, 0);
  EXPECT_GE(t.rounds, seen);
  EXPECT_LT(t.rounds, setup.rounds);
}

// The watch runs on the calling thread while the workers play: its throw stops them and comes
// out of the call once they are joined, never through std::terminate.
TEST(Simulation, AThrowFromTheWatchStopsTheThreadsAndIsThrownToTheCaller) {
  const odds::Chart chart = standOnSeventeen();
  std::atomic<bool> stop{false};
  EXPECT_THROW(
      simulateOnThreads(endless(chart), 3, stop, [](long) { throw std::runtime_error("watch"); }),
      std::runtime_error);
  EXPECT_TRUE(stop);
}

}  // namespace
}  // namespace blackjack::simulation
