// A game that waits costs nothing: at a prompt, during a pause, on a terminal too small, it
// sleeps until something happens, and writes nothing while nothing changes.

#include <poll.h>

#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "PlayArguments.h"
#include "ProcessProbe.h"

namespace blackjack::e2e {
namespace {

// What a game did while it was watched.
struct Watch {
  ProcessUse before;
  ProcessUse after;
};

// The games are watched all together for a few seconds once each has gone to sleep.
std::vector<Watch> watchAsleep(const std::vector<pid_t>& pids) {
  std::vector<Watch> watches(pids.size());
  for (std::size_t i = 0; i < pids.size(); ++i) {
    for (int tries = 0; processState(pids[i]) != 'S' && tries < 1000; ++tries)
      poll(nullptr, 0, 2);
    watches[i].before = processUse(pids[i]);
  }
  poll(nullptr, 0, 2500);
  for (std::size_t i = 0; i < pids.size(); ++i)
    watches[i].after = processUse(pids[i]);
  return watches;
}

::testing::AssertionResult usedNothing(const Watch& watch) {
  const ProcessUse& before = watch.before;
  const ProcessUse& after = watch.after;
  // A tick of the processor's time may fall at the first instant; a wake-up too, as the game
  // settles into its wait.
  const std::uint64_t ticks = after.cpuTicks - before.cpuTicks;
  const std::uint64_t wakeUps = after.sleeps - before.sleeps;
  if (ticks <= 1 && wakeUps <= 1 && after.writes == before.writes &&
      after.bytesWritten == before.bytesWritten && after.reads == before.reads) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << ticks << " ticks, " << wakeUps << " wake-ups, " << after.writes - before.writes
         << " writes (" << after.bytesWritten - before.bytesWritten << " bytes), "
         << after.reads - before.reads << " reads";
}

TEST(Idle, AWaitingGameUsesNoProcessorAndWritesNothing) {
  struct Case {
    const char* what;
    int pauseMilliseconds;
    std::function<void(GameSession&)> bringTo;
  };
  const Case cases[] = {
      {"at the bet prompt, a bet half typed", 1,
       [](GameSession& game) {
         game.pty().send("4");
         EXPECT_TRUE(game.pty().waitForTextAt(kBetRow, kBetColumn, "4 "));
       }},
      {"at the JOUEZ prompt", 1,
       [](GameSession& game) {
         game.bet("10");
         EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez);
       }},
      // A pause far longer than the watch.
      {"during a pause", 60'000,
       [](GameSession& game) {
         game.pty().send("600\r");
         EXPECT_TRUE(game.pty().waitForTextAt(23, 55, "Mise maximum : 500 "));
       }},
      {"on a terminal too small", 1,
       [](GameSession& game) {
         game.pty().resize(20, 70);
         EXPECT_TRUE(game.pty().waitForText("Terminal trop petit"));
       }},
  };
  std::vector<std::unique_ptr<GameSession>> games;
  std::vector<pid_t> pids;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    games.push_back(
        std::make_unique<GameSession>(gameBinary(), playArguments(1, c.pauseMilliseconds)));
    ASSERT_TRUE(games.back()->start());
    c.bringTo(*games.back());
    pids.push_back(games.back()->pty().pid());
  }
  const std::vector<Watch> watches = watchAsleep(pids);
  for (std::size_t i = 0; i < watches.size(); ++i) {
    EXPECT_NE(processState(pids[i]), 0) << cases[i].what << ": the game is gone";
    EXPECT_TRUE(usedNothing(watches[i])) << cases[i].what;
  }
}

}  // namespace
}  // namespace blackjack::e2e
