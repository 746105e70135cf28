// The pack that reads the game's source ahead, a block of values at a time, deals what the
// pack that asks for each value as the draw needs it deals, round by round, across the ends
// of its blocks and the reshuffles.

#include "simulation/Pack.h"

#include <gtest/gtest.h>

#include "odds/Study.h"
#include "simulation/ChartPlayer.h"
#include "simulation/Round.h"

namespace blackjack::simulation {
namespace {

TEST(Pack, ReadingTheSourceAheadDealsWhatOneValueAtATimeDeals) {
  const odds::Study study = odds::studyPack({}, 2);
  ChartPlayer chart(&study.chart);
  for (const bool fresh : {false, true}) {
    GameRandom ahead, oneByOne;
    ahead.seedRandom(31);
    oneByOne.seedRandom(31);
    Pack reading(ahead);
    Pack asking(static_cast<RandomSource&>(oneByOne));
    for (int round = 1; round <= 20000; ++round) {
      const RoundResult a = playRound(reading, chart, fresh);
      const RoundResult b = playRound(asking, chart, fresh);
      ASSERT_EQ(a.result, b.result) << "round " << round;
      ASSERT_EQ(reading.marks(), asking.marks()) << "round " << round;
    }
    EXPECT_EQ(reading.reshuffles(), asking.reshuffles());
    if (!fresh) {
      EXPECT_GT(reading.reshuffles(), 1000);
    }
  }
}

}  // namespace
}  // namespace blackjack::simulation
