// A question given up: a stop asked before or during the work ends it with `Abandoned`, on
// every thread of the split; a failure on one thread of a question reaches the caller once the
// others have stopped and been joined.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <new>
#include <stdexcept>
#include <thread>

#include "odds/Odds.h"
#include "odds/Workers.h"

namespace blackjack::odds {
namespace {

// A pair late in the pack: a split with the reshuffle, long enough to be stopped midway.
Situation latePair() {
  Situation s;
  s.dealerUp = 1;
  s.hand = {3, 3};
  for (Rank r : {1, 2, 4, 5,  6,  7,  8,  9, 10, 11, 12, 13, 1, 2,  4,  5, 6,
                 7, 8, 9, 10, 11, 12, 13, 2, 4,  5,  6,  7,  9, 10, 13, 11})
    ++s.gone[r];
  return s;
}

TEST(Abandon, AStopAskedBeforeTheQuestionEndsItAtOnce) {
  std::stop_source source;
  source.request_stop();
  Method method;
  method.stop = source.get_token();
  Situation s;
  s.dealerUp = 6;
  s.hand = {10, 6};
  EXPECT_THROW(evaluate(s, method), Abandoned);
  EXPECT_THROW(endingsOf(s, Choice::carte, method), Abandoned);
}

TEST(Abandon, AStopAskedDuringASplitOnThreadsEndsIt) {
  for (int threads : {1, 2, 4}) {
    std::stop_source source;
    Method method;
    method.threads = threads;
    method.stop = source.get_token();
    std::jthread stopper([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      source.request_stop();
    });
    EXPECT_THROW(evaluate(latePair(), method), Abandoned) << threads << " threads";
  }
}

TEST(Abandon, AFailureOnOneThreadReachesTheCallerAfterTheOthersStop) {
  for (int failing : {0, 1, 3}) {
    std::atomic<bool> failed{false};
    std::atomic<int> index{0}, finished{0};
    EXPECT_THROW(detail::onThreads(4, failed,
                                   [&] {
                                     const int me = index++;
                                     if (me == failing) throw std::bad_alloc();
                                     // The others work until told.
                                     while (!failed)
                                       std::this_thread::yield();
                                     ++finished;
                                     throw Abandoned{};
                                   }),
                 std::bad_alloc)
        << "thread " << failing;
    EXPECT_EQ(finished, 3) << "every other thread stopped before the failure came back";
  }
}

TEST(Abandon, WorkOnThreadsThatSucceedsRunsOnEachOfThem) {
  std::atomic<bool> failed{false};
  std::atomic<int> ran{0};
  detail::onThreads(3, failed, [&] { ++ran; });
  EXPECT_EQ(ran, 3);
  EXPECT_FALSE(failed);
}

}  // namespace
}  // namespace blackjack::odds
