// The session's line written on a worker: the game goes on while the disk is slow, only the
// newest line waits, and the last one is written before the writer is done.

#include "history/LineWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "coach/Coach.h"
#include "history/SessionRecorder.h"
#include "play/PlayTable.h"
#include "play/RunGame.h"

namespace blackjack::testing {
namespace {

using history::LineWriter;
using history::SessionLine;

std::jthread plainThread(std::function<void(std::stop_token)> work) {
  return std::jthread(std::move(work));
}

// A store whose every write is held until the test lets it go, as on a disk that hangs.
class HeldStore {
 public:
  void write(const SessionLine& line) {
    std::unique_lock lock(mutex_);
    begun_.push_back(line.rounds);
    changed_.notify_all();
    changed_.wait(lock, [&] { return released_ >= begun_.size(); });
  }
  void awaitBegun(std::size_t writes) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return begun_.size() >= writes; });
  }
  void release() {
    const std::lock_guard lock(mutex_);
    released_ = 1000;
    changed_.notify_all();
  }
  std::vector<int> begun() {
    const std::lock_guard lock(mutex_);
    return begun_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<int> begun_;  // the rounds of each line written, in order
  std::size_t released_ = 0;
};

SessionLine lineOf(int rounds) {
  SessionLine s;
  s.id = "7-7";
  s.rounds = rounds;
  return s;
}

TEST(LineWriter, TheNextBetPromptComesWhileTheRoundsLineIsStillBeingWritten) {
  HeldStore store;
  PlayTable t;
  coach::Coach coach;
  LineWriter writer([&](const SessionLine& line) { store.write(line); }, plainThread);
  history::SessionRecorder recorder(coach, coach.figures(), false, lineOf(0),
                                    [&](const SessionLine& line) { writer.hand(line); });
  coach.attach(t.game);
  recorder.attach(t.game);

  t.bet(10, {spade(9), heart(5), spade(1), diamond(13)});  // a natural, no key to play it
  t.playRound();
  store.awaitBegun(1);
  // The write hangs; the game asks for the next bet all the same, and waits for its keys.
  EXPECT_EQ(runUntil(t.game, Step::startRound, Step::promptBet), Step::promptBet);
  EXPECT_THROW(runStep(t.game, Step::promptBet), ScriptEnded);
  EXPECT_EQ(t.state().balance, 15);

  store.release();
  writer.finish();
  EXPECT_EQ(store.begun(), std::vector<int>{1});
}

// The next round does not begin before the last one's line is on disk: a game killed then
// loses only the round in play.
TEST(LineWriter, SettlingWaitsUntilEveryLineHandedIsWritten) {
  HeldStore store;
  LineWriter writer([&](const SessionLine& line) { store.write(line); }, plainThread);
  writer.hand(lineOf(1));
  store.awaitBegun(1);
  writer.hand(lineOf(2));
  std::atomic<bool> settled = false;
  std::jthread settling([&] {
    writer.settle();
    settled = true;
  });
  // However long the write is held, settling does not come back; released, it does, with both
  // lines written.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(settled);
  store.release();
  settling.join();
  EXPECT_TRUE(settled);
  EXPECT_EQ(store.begun(), (std::vector<int>{1, 2}));
}

TEST(LineWriter, WritesTheNewestLineHandedAndTheLastBeforeItIsDone) {
  struct Case {
    std::vector<int> handedWhileHeld;  // the rounds of the lines handed during the first write
    std::vector<int> written;
  };
  const Case cases[] = {
      {{}, {1}},
      {{2}, {1, 2}},
      {{2, 3, 4}, {1, 4}},
  };
  for (const Case& c : cases) {
    HeldStore store;
    {
      LineWriter writer([&](const SessionLine& line) { store.write(line); }, plainThread);
      writer.hand(lineOf(1));
      store.awaitBegun(1);
      for (int rounds : c.handedWhileHeld)
        writer.hand(lineOf(rounds));
      store.release();
    }
    EXPECT_EQ(store.begun(), c.written);
  }
}

// The table comes up without waiting for a thread: the worker starts with the first line, once,
// and a game left before its first round's end never starts one.
TEST(LineWriter, TheWorkerStartsWithTheFirstLineHandedOver) {
  int starts = 0;
  const LineWriter::StartThread counted = [&](std::function<void(std::stop_token)> work) {
    ++starts;
    return std::jthread(std::move(work));
  };
  std::atomic<int> written = 0;
  {
    LineWriter unused([&](const SessionLine&) { ++written; }, counted);
    unused.settle();
  }
  EXPECT_EQ(starts, 0);
  LineWriter writer([&](const SessionLine&) { ++written; }, counted);
  writer.hand(lineOf(1));
  writer.settle();
  writer.hand(lineOf(2));
  writer.finish();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(written, 2);
}

TEST(LineWriter, WithoutAWorkerEachLineIsWrittenAsItIsHanded) {
  std::vector<int> written;
  LineWriter writer(
      [&](const SessionLine& line) { written.push_back(line.rounds); },
      [](std::function<void(std::stop_token)>) -> std::jthread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
      });
  writer.hand(lineOf(1));
  EXPECT_EQ(written, std::vector<int>{1});
  writer.hand(lineOf(2));
  EXPECT_EQ(written, (std::vector<int>{1, 2}));
}

// A write that fails with what no one could catch on the worker (no memory left even for the
// words of the failure) costs that line alone: the game goes on and the next line is written.
TEST(LineWriter, AWriteThatThrowsLosesItsLineAlone) {
  std::mutex mutex;
  std::vector<int> written;
  LineWriter writer(
      [&](const SessionLine& line) {
        if (line.rounds == 1) throw std::bad_alloc();
        const std::lock_guard lock(mutex);
        written.push_back(line.rounds);
      },
      plainThread);
  writer.hand(lineOf(1));
  writer.settle();
  writer.hand(lineOf(2));
  writer.settle();
  const std::lock_guard lock(mutex);
  EXPECT_EQ(written, std::vector<int>{2});
}

}  // namespace
}  // namespace blackjack::testing
