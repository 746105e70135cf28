// The table as the game shows it on a real terminal at start-up, and the first bet prompt.

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {
namespace {

// The same table whatever the terminal's description: with 256 colours, with 8 (bright
// white then shown as bold), and the Linux console's.
TEST(FixedTable, StartsWithTheWholeTableAndTheBetPromptOnEveryTerminal) {
  for (const char* term : {"xterm-256color", "xterm", "screen", "linux"}) {
    SCOPED_TRACE(term);
    SessionOptions options;
    options.environment[0] = std::string("TERM=") + term;
    GameSession game(1, options);
    ASSERT_TRUE(game.start());
    const ScreenImage shown = game.screen();
    ScreenImage expected = fixedTable();
    expected.write(22, 55, kBetPrompt, kNormal);
    EXPECT_TRUE(sameRows(shown, expected, 1, 25));
    EXPECT_FALSE(shown.contains("BIENVENUE")) << shown.dump();
    EXPECT_TRUE(shown.cursorVisible());
    EXPECT_EQ(game.pty().terminal().cursor(), std::make_pair(kBetRow, kBetColumn));

    game.bet("10");
    ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
    const ScreenImage prompt = game.terminal().screenAt(game.promptStep());
    for (int column = game.prompt()->column; column < game.prompt()->column + 5; ++column) {
      EXPECT_TRUE(isFlashing(prompt.cell(game.prompt()->row, column))) << prompt.dump();
    }
  }
}

}  // namespace
}  // namespace blackjack::e2e
