// The table as the game shows it on a real terminal at start-up, and the first bet prompt.

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {
namespace {

TEST(FixedTable, StartsWithTheWholeTableAndTheBetPrompt) {
  GameSession game(1);
  ASSERT_TRUE(game.start());
  const ScreenImage shown = game.screen();
  ScreenImage expected = fixedTable();
  expected.write(22, 55, kBetPrompt, kNormal);
  EXPECT_TRUE(sameRows(shown, expected, 1, 25));
  EXPECT_FALSE(shown.contains("BIENVENUE")) << shown.dump();
  EXPECT_TRUE(shown.cursorVisible());
  EXPECT_EQ(game.pty().terminal().cursor(), std::make_pair(kBetRow, kBetColumn));
}

}  // namespace
}  // namespace blackjack::e2e
