// Changing the terminal's size while the game waits: the table comes back whole, a terminal
// too small is told so, and the game goes on where it was.

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {
namespace {

TEST(Resize, TheTableIsDrawnAgainWholeAndTheGameGoesOn) {
  GameSession game(1);
  ASSERT_TRUE(game.start());
  ScreenImage expected = fixedTable();
  expected.write(22, 55, kBetPrompt, kNormal);
  const auto tableShown = [&](const ScreenImage& screen) { return shows(screen, expected); };

  // Larger: the screen is cleared and the table drawn again in the top-left corner.
  game.pty().resize(30, 100);
  const auto cleared =
      game.pty().waitUntil([](const ScreenImage& screen) { return screen.text(1, 1, 1) == " "; });
  ASSERT_TRUE(cleared.has_value()) << game.screen().dump();
  EXPECT_TRUE(game.pty().waitUntil(
      [&](const ScreenImage& screen) { return tableShown(screen) && screen.cursorVisible(); },
      *cleared));
  EXPECT_TRUE(sameRows(game.screen().cropped(25, 80), expected, 1, 25));

  // Smaller than the table: a notice instead of it.
  game.pty().resize(20, 70);
  EXPECT_TRUE(game.pty().waitForText("Terminal trop petit : il faut 80 x 25, il y a 70 x 20"));

  // Large enough again: the table, and the bet prompt still waits for its bet.
  const PtySession::Step back = game.pty().now();
  game.pty().resize(25, 80);
  EXPECT_TRUE(game.pty().waitUntil(tableShown, back));
  EXPECT_TRUE(sameRows(game.screen(), expected, 1, 25));

  game.bet("10");
  ASSERT_TRUE(game.prompt().has_value()) << game.screen().dump();
  EXPECT_NE(game.prompt()->kind, Prompt::bet);
}

}  // namespace
}  // namespace blackjack::e2e
