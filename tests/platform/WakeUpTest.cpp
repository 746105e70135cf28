// The key wait woken from another thread for the coach's numbers: it ends with no key, once per
// wake, keys typed first, and without reading or writing a byte.

#include "platform/WakeUp.h"

#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <variant>

#include "platform/Terminal.h"
#include "platform/Terminfo.h"

namespace blackjack::platform {
namespace {

using namespace std::chrono_literals;

struct WokenWait : ::testing::Test {
  WokenWait() {
    winsize size{25, 80, 0, 0};
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "no pty";
  }
  ~WokenWait() override {
    close(master);
    close(slave);
  }
  Terminal terminal() {
    auto codes = loadTerminfo("xterm", slave);
    EXPECT_TRUE(std::holds_alternative<TerminalCodes>(codes));
    return Terminal(clock, makeGlyphTable(true, [](char32_t) { return 1; }),
                    std::get<TerminalCodes>(codes), slave, slave);
  }
  int master = -1;
  int slave = -1;
  SystemClock clock;
  WakeUp wakeUp;
};

TEST_F(WokenWait, AWakeFromAnotherThreadEndsTheWaitForAKeyOnce) {
  Terminal t = terminal();
  t.wakeWith(wakeUp);
  std::jthread worker([this] {
    std::this_thread::sleep_for(20ms);
    wakeUp.wake();
  });
  // No deadline: only the wake can end it.
  EXPECT_EQ(t.nextKey(std::nullopt), std::nullopt);
  worker.join();
  // Taken: the next wait sleeps to its deadline.
  const auto before = std::chrono::steady_clock::now();
  EXPECT_EQ(t.nextKey(clock.now() + 50ms), std::nullopt);
  EXPECT_GE(std::chrono::steady_clock::now() - before, 50ms);
}

TEST_F(WokenWait, KeysTypedComeBeforeTheWakeAndAWaitAlreadyDueKeepsIt) {
  Terminal t = terminal();
  t.wakeWith(wakeUp);
  ASSERT_EQ(write(master, "ab", 2), 2);
  wakeUp.wake();
  std::this_thread::sleep_for(10ms);
  // Between two steps the keys are taken in; the wake waits for a wait that would sleep.
  EXPECT_EQ(t.nextKey(clock.now()), keys::character('a'));
  EXPECT_EQ(t.nextKey(clock.now()), keys::character('b'));
  EXPECT_EQ(t.nextKey(clock.now()), std::nullopt);
  EXPECT_EQ(t.nextKey(std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace blackjack::platform
