// A game is fixed by its seed and its keys: the same session played twice shows the same
// screens, prompt after prompt.

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {
namespace {

// Plays a few rounds, refused bets among them, and keeps the screen at every prompt and at
// the end.
std::vector<ScreenImage> playSession(int seed) {
  std::vector<ScreenImage> screens;
  GameSession game(seed);
  if (!game.start()) return screens;
  screens.push_back(game.screen());
  int choices = 0;
  for (const char* bet : {"10", "abc", "25", "600", "1", "0.5", "500", "7"}) {
    game.bet(bet);
    while (game.prompt() && game.prompt()->kind != Prompt::bet) {
      screens.push_back(game.terminal().screenAt(game.promptStep()));
      if (game.prompt()->kind == Prompt::insurance) {
        game.answer("o");
      } else {
        game.answer(choices++ % 2 == 0 ? "c" : "\r");
      }
    }
    if (!game.prompt()) return screens;
    screens.push_back(game.terminal().screenAt(game.promptStep()));
  }
  game.answer("FIN\r");
  game.pty().waitForExit();
  screens.push_back(game.screen());
  return screens;
}

TEST(Replay, TheSameSeedAndKeysShowTheSameScreens) {
  const std::vector<ScreenImage> first = playSession(7);
  const std::vector<ScreenImage> second = playSession(7);
  ASSERT_GT(first.size(), 10u);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t n = 0; n < first.size(); ++n) {
    EXPECT_TRUE(first[n] == second[n])
        << "screen " << n << "\nfirst " << first[n].dump() << "second " << second[n].dump();
  }
  EXPECT_FALSE(playSession(8) == first) << "another seed deals other cards";
}

}  // namespace
}  // namespace blackjack::e2e
