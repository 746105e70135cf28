// NO_COLOR set (and not empty): the table without a single colour, as on a terminal without
// colours. Every glyph in its cell as with colours; the panel and the cards in reverse video,
// the rest plain, the JOUEZ prompt blinking.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "ProcessProbe.h"
#include "Settled.h"

namespace blackjack::e2e {
namespace {

// The start, and the JOUEZ prompt of the first round (a bet of 10), each once the game waits
// for its key. (The prompts are not recognised by their colours here: there are none.)
std::vector<ScreenImage> firstScreens(const SessionOptions& options, bool expectNoColour) {
  PtySession game(gameBinary(), gameArguments(1), options);
  // The bet prompt is whole once the cursor shows at it.
  EXPECT_TRUE(game.waitUntil(
      [](const ScreenImage& s) { return s.cursorVisible() && s.contains("BlAcKjAcK"); }));
  std::vector<ScreenImage> screens{game.screen()};
  const std::uint64_t reads = processUse(game.pid()).reads;
  game.send("10");
  EXPECT_TRUE(game.waitForTextAt(kBetRow, kBetColumn, "10"));
  game.send("\r");
  EXPECT_TRUE(game.waitForText("JOUEZ"));
  EXPECT_TRUE(settled(game, reads));
  screens.push_back(game.screen());
  if (!expectNoColour) return screens;
  // Not a colour at any moment of the game's output.
  const auto coloured = game.terminal().firstStepWhere(0, [](const ScreenImage& s) {
    for (int row = 1; row <= s.rowCount(); ++row) {
      for (int column = 1; column <= s.columnCount(); ++column) {
        const CellLook& cell = s.cell(row, column);
        if (cell.foreground != kDefaultColour || cell.background != kDefaultColour) return true;
      }
    }
    return false;
  });
  EXPECT_FALSE(coloured.has_value()) << game.terminal().screenAt(*coloured).dump();
  return screens;
}

TEST(NoColour, TheSameGlyphsInTheSameCellsAndNoColourAtAll) {
  const std::vector<ScreenImage> coloured = firstScreens({}, false);
  for (const char* term : {"xterm-256color", "linux"}) {
    SCOPED_TRACE(term);
    SessionOptions options;
    options.environment[0] = std::string("TERM=") + term;
    options.environment.push_back("NO_COLOR=1");
    const std::vector<ScreenImage> plain = firstScreens(options, true);
    ASSERT_EQ(plain.size(), coloured.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(plain[i].text(row, 1, 80), coloured[i].text(row, 1, 80)) << "row " << row;
      }
    }
    // The black-on-grey panel in reverse video, the frame plain.
    EXPECT_TRUE(plain[0].cell(2, 60).reverse) << plain[0].dump();
    EXPECT_FALSE(plain[0].cell(1, 1).reverse);
    EXPECT_FALSE(plain[0].cell(1, 1).bold);
    // JOUEZ blinks (bold where the terminal cannot blink).
    const int column = plain[1].text(13, 1, 80).find("JOUEZ") + 1;
    EXPECT_TRUE(plain[1].cell(13, column).blink || plain[1].cell(13, column).bold)
        << plain[1].dump();
  }
  // An empty NO_COLOR is as if it were not set.
  SessionOptions empty;
  empty.environment.push_back("NO_COLOR=");
  EXPECT_EQ(firstScreens(empty, false)[0], coloured[0]);
}

}  // namespace
}  // namespace blackjack::e2e
