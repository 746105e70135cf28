#include <gtest/gtest.h>

#include "base/Random.h"

namespace blackjack {
namespace {

TEST(Random, SameSeedSameValuesInUnitInterval) {
  GameRandom a, b;
  a.seedRandom(42);
  b.seedRandom(42);
  for (int i = 0; i < 1000; ++i) {
    double v = a.nextRandom();
    EXPECT_EQ(v, b.nextRandom());
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
}

TEST(Random, KnownFirstValuesFixTheCardsOnEveryPlatform) {
  // SplitMix64 from 0: these values are the same with every compiler and library.
  GameRandom r;
  r.seedRandom(0);
  EXPECT_DOUBLE_EQ(r.nextRandom(), static_cast<double>(0xE220A8397B1DCDAFULL >> 11) * 0x1.0p-53);
}

}  // namespace
}  // namespace blackjack
