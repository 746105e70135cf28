// The odds' threads are as many as the processors the game may run on: under `taskset` or a
// container's cpuset that is fewer than the machine has.

#include "platform/Cores.h"

#include <sched.h>

#include <gtest/gtest.h>

namespace blackjack::platform {
namespace {

TEST(Cores, AreThoseOfTheAffinityMaskNotAllOfTheMachine) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(usableCores(), CPU_COUNT(&before));
  int first = 0;
  while (!CPU_ISSET(first, &before))
    ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(usableCores(), 1);
  sched_setaffinity(0, sizeof before, &before);
}

}  // namespace
}  // namespace blackjack::platform
