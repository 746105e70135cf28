// The simulation's figures for a few seeds, thread counts and packs, every count and both sums
// to the last bit, as the command prints them: a faster round loop must deal and play the very
// same rounds.

#include <gtest/gtest.h>

#include "odds/Study.h"
#include "simulation/Simulation.h"

namespace blackjack::simulation {
namespace {

TEST(FixedSeed, TheChartsRoundsKeepTheirFiguresToTheLastBit) {
  const odds::Study study = odds::studyPack({}, 2);
  struct Case {
    long rounds;
    std::uint64_t seed;
    int threads;
    bool freshPack;
    Tally figures;
  };
  // Worked out before the round loop was made faster; the sums are exact (halves and quarters).
  const Case cases[] = {
      {200000, 1, 1, false, {200000, 4711, 261182, 9572, 1988, 77324, 94920, 16196, 31920}},
      {300001,
       20261225,
       3,
       false,
       {300001, 7746.5, 391811.75, 14487, 2951, 116062, 142146, 24355, 48016}},
      {100000, 7, 2, true, {100000, 1939.5, 131201.75, 4883, 973, 38340, 47658, 8146, 16177}},
      {50000, 0, 5, false, {50000, 1120.5, 65380.75, 2403, 475, 19286, 23674, 4162, 7899}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "seed " << c.seed << ", " << c.threads << " threads");
    SimulationSetup setup;
    setup.rounds = c.rounds;
    setup.seed = c.seed;
    setup.freshPack = c.freshPack;
    setup.chart = &study.chart;
    std::atomic<bool> stop{false};
    const Tally t = simulateOnThreads(setup, c.threads, stop, [](long) {});
    const Tally& want = c.figures;
    EXPECT_EQ(t.rounds, want.rounds);
    EXPECT_EQ(t.sum, want.sum);
    EXPECT_EQ(t.squares, want.squares);
    EXPECT_EQ(t.naturals, want.naturals);
    EXPECT_EQ(t.fives, want.fives);
    EXPECT_EQ(t.wins, want.wins);
    EXPECT_EQ(t.losses, want.losses);
    EXPECT_EQ(t.ties, want.ties);
    EXPECT_EQ(t.busts, want.busts);
  }
}

}  // namespace
}  // namespace blackjack::simulation
