/*
 * Builds the expected picture of a notice and compares it, cell for cell, with what a real game
 * shows on a terminal of a chosen size. The same picture then serves to check what is left on the
 * screen after the game ends.
 */
#include "Notice.h"

#include "GameSession.h"
#include "ScratchFolder.h"
#include "WayOut.h"

namespace blackjack::e2e {

SessionOptions terminalOf(int rows, int columns, bool honoursSizeRequests) {
  SessionOptions options;
  options.rows = rows;
  options.columns = columns;
  options.honourSizeRequests = honoursSizeRequests;
  return options;
}

ScreenImage noticeScreen(int rows, int columns, const std::vector<std::string>& lines) {
  ScreenImage image(rows, columns, CellLook{});
  for (int row = 1; row <= rows && row <= static_cast<int>(lines.size()); ++row) {
    // Cut by code points, not bytes: at 3 columns "▀▀▀▀" keeps three glyphs, though each takes
    // three bytes in UTF-8.
    const std::u32string line = decodeUtf8(lines[row - 1]);
    image.write(row, 1, utf8(line.substr(0, static_cast<std::size_t>(columns))), CellLook{});
  }
  image.setCursorVisible(false);
  return image;
}

void expectEachWayOutOfTheNotice(const std::vector<std::string>& arguments,
                                 const SessionOptions& options, const ScreenImage& notice,
                                 const std::vector<std::pair<int, int>>& sizesAsked) {
  // Each key ends its game, so each gets a fresh session and folder.
  for (const char* key : {"q", "Q", "\x1b"}) {
    SCOPED_TRACE(key);
    ScratchFolder folder;
    GameSession game("/bin/sh", {"-c", aroundGame(folder, shellCommand(gameBinary(), arguments))},
                     options);
    ASSERT_TRUE(game.pty().waitUntil([&](const ScreenImage& s) { return s == notice; }))
        << game.screen().dump();
    EXPECT_EQ(game.terminal().sizeRequests(), sizesAsked);
    game.pty().send(std::string("x") + key);
    // This is the shell's exit status; the game's own is read from the screen below.
    ASSERT_EQ(game.pty().waitForExit(), 0);
    const ScreenImage shown = game.screen();
    EXPECT_EQ(printedStatus(shown), 0) << shown.dump();
    EXPECT_TRUE(modesAsBefore(folder, "after"));
    EXPECT_TRUE(shown.cursorVisible());
    EXPECT_EQ(shown.rowText(1), notice.rowText(1)) << shown.dump();
  }
}

}  // namespace blackjack::e2e
