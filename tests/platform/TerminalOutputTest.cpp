#include "platform/TerminalOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <regex>

#include <gtest/gtest.h>

#include "platform/Terminfo.h"

namespace blackjack::platform {
namespace {

// The codes of a terminal type from the installed terminfo database.
TerminalCodes codesOf(const char* term) {
  const int fd = open("/dev/null", O_WRONLY);
  auto loaded = loadTerminfo(term, fd);
  close(fd);
  EXPECT_TRUE(std::holds_alternative<TerminalCodes>(loaded)) << term;
  return std::holds_alternative<TerminalCodes>(loaded) ? std::get<TerminalCodes>(loaded)
                                                       : TerminalCodes{};
}

GlyphTable unicodeGlyphs() {
  return makeGlyphTable(true, [](char32_t) { return 1; });
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

// xterm's own words: sgr0, clear, cup, setaf, setab, bold, blink, civis, cnorm, bel.
const std::string reset = "\x1b(B\x1b[m";
const std::string clear = "\x1b[H\x1b[2J";
const std::string hide = "\x1b[?25l";
const std::string show = "\x1b[?12l\x1b[?25h";
// What shows the cursor again: only the inverse of civis, the cursor's blink left alone.
const std::string unhide = "\x1b[?25h";

class XtermOutput : public ::testing::Test {
 protected:
  XtermOutput() : output(codesOf("xterm"), unicodeGlyphs()) {
    console.hideCursor();
    output.present(console);  // the whole table once; what follows are changes
  }

  Console console;
  TerminalOutput output;
};

// On a screen the size of the table, the clear itself draws the commonest blank (bce keeps
// the colours set before it); only the other cells follow.
TEST_F(XtermOutput, TheFirstPresentClearsInTheCommonestBlankAndSendsTheRest) {
  TerminalOutput fresh(codesOf("xterm"), unicodeGlyphs());
  fresh.setScreenSize(80, 25);
  console.placeCursor(1, 1);
  console.printText("A");
  const std::string bytes = fresh.present(console);
  EXPECT_EQ(bytes, reset + "\x1b[37;40m" + clear + "A" + hide);
}

// Where the clear would colour more than the table (a larger screen, or one of unknown
// size), or the terminal has no bce, every cell is sent; blanks then go out as spaces, or as
// the erase of so many cells, which stops at the table's edge.
TEST(TerminalOutput, ElsewhereTheClearKeepsTheTerminalsColoursAndEveryCellIsSent) {
  Console console;
  console.hideCursor();
  TerminalOutput wide(codesOf("xterm"), unicodeGlyphs());
  wide.setScreenSize(100, 30);
  const std::string xterm = wide.present(console);
  EXPECT_EQ(xterm.rfind(reset + clear + "\x1b[37;40m\x1b[80X", 0), 0u);
  EXPECT_EQ(count(xterm, "\x1b[80X"), 25u);
  EXPECT_EQ(count(xterm, "\x1b[K"), 0u);  // to the end of a line wider than the table
  const TerminalCodes screenCodes = codesOf("screen");
  TerminalOutput screen(screenCodes, unicodeGlyphs());
  screen.setScreenSize(80, 25);
  const std::string noBce = screen.present(console);
  EXPECT_EQ(noBce.rfind(screenCodes.resetAttributes + screenCodes.clearAll, 0), 0u);
  EXPECT_EQ(count(noBce, " "), 25u * 80);
}

// A run of one glyph is sent once and repeated, the repeat ending two columns before the edge
// at the latest (libvterm wraps the glyph that follows one reaching the column before the
// last); a blank end of a row is erased.
TEST_F(XtermOutput, RunsAreRepeatedAndABlankRowEndIsErased) {
  output.setScreenSize(80, 25);
  console.placeCursor(5, 1);
  console.printText(std::string(80, 'x'));
  EXPECT_EQ(output.present(console), "\x1b[5;1Hx\x1b[77bxx");
  console.placeCursor(5, 11);
  console.printText(std::string(70, ' '));
  EXPECT_EQ(output.present(console), "\x1b[5;11H\x1b[K");
}

// As ncurses does, nothing is repeated in UTF-8; elsewhere only an ASCII glyph is: terminals
// that call themselves xterm may repeat nothing, or only ASCII.
TEST(TerminalOutput, NothingIsRepeatedInUtf8NorAGlyphOutsideAscii) {
  static const std::regex repeat("\x1b\\[[0-9]*b");
  struct Case {
    const char* name;
    bool utf8;
    std::string run;
    bool repeated;
  };
  const Case cases[] = {
      {"ASCII, UTF-8", true, std::string(70, 'a'), false},
      {"frame piece, UTF-8", true, std::string(70, '\xdf'), false},
      {"ASCII, another character set", false, std::string(70, 'a'), true},
      {"frame piece as UTF-8, another character set", false, std::string(70, '\xdf'), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOutput output(codesForCharacterSet(codesOf("xterm-256color"), c.utf8), unicodeGlyphs());
    Console console;
    console.hideCursor();
    output.present(console);
    console.placeCursor(3, 2);
    console.printText(c.run);
    const std::string bytes = output.present(console);
    EXPECT_EQ(std::regex_search(bytes, repeat), c.repeated) << bytes;
  }
}

// A direct-colour terminal takes its colour numbers as red, green and blue: the bright ones go
// out as xterm shows them, the first eight as the palette's, as on xterm-256color.
TEST(TerminalOutput, DirectColourSendsTheBrightColoursAsXtermShowsThem) {
  const TerminalCodes direct = codesOf("xterm-direct");
  const TerminalCodes indexed = codesOf("xterm-256color");
  const char* const bright[8] = {"127:127:127", "92:92:255", "0:255:0",   "0:255:255",
                                 "255:0:0",     "255:0:255", "255:255:0", "255:255:255"};
  for (int pc = 0; pc < 8; ++pc) {
    EXPECT_EQ(direct.foreground[pc], indexed.foreground[pc]) << pc;
    EXPECT_EQ(direct.background[pc], indexed.background[pc]) << pc;
    EXPECT_EQ(direct.foreground[pc + 8], std::string("\x1b[38:2::") + bright[pc] + "m") << pc;
  }
}

// The shortest move there is: along the row, down a column, to the next row's start.
TEST_F(XtermOutput, CursorMovesTakeTheirShortestForm) {
  console.placeCursor(5, 10);
  console.printText("A");
  console.placeCursor(5, 13);
  console.printText("B");  // two cells on: written over
  console.placeCursor(5, 40);
  console.printText("C");
  console.placeCursor(6, 40);
  console.printText("D");
  console.placeCursor(7, 1);
  console.printText("E");
  EXPECT_EQ(output.present(console), "\x1b[5;10HA  B\x1b[40GC\n\bD\n\rE");
}

// A card taken off the table: each of its rows erased where it stands (ech leaves the cursor
// there), the next row reached by a line feed to the same column; a blank run with a change
// right after it is written, where the move past an erase would cost more.
TEST_F(XtermOutput, BlankRunsAreErasedAndTheNextRowReachedByALineFeed) {
  console.setColor(0, 7);
  for (int row = 10; row <= 12; ++row) {
    console.placeCursor(row, 5);
    console.printText("XXXXXXX");
  }
  output.present(console);
  console.setColor(7, 0);
  for (int row = 10; row <= 12; ++row) {
    console.placeCursor(row, 5);
    console.printText("       ");
  }
  EXPECT_EQ(output.present(console), "\x1b[10;5H\x1b[37;40m\x1b[7X\n\x1b[7X\n\x1b[7X");
  console.setColor(0, 7);
  console.placeCursor(14, 5);
  console.printText("XXXXXYZ");
  output.present(console);
  console.setColor(7, 0);
  console.placeCursor(14, 5);
  console.printText("     A");
  EXPECT_EQ(output.present(console), "\x1b[5G\x1b[37;40m     A");
}

// Unchanged cells just before a change, in its colours, are written over where reaching them
// is that much shorter: a line feed and a CR, then the blank of the first column.
TEST_F(XtermOutput, CellsBeforeAChangeAreWrittenOverWhereTheMoveThereIsShorter) {
  console.placeCursor(4, 10);
  console.printText("A");
  output.present(console);
  console.placeCursor(5, 2);
  console.printText("O");
  EXPECT_EQ(output.present(console), "\n\r O");
}

TEST_F(XtermOutput, NothingChangedWritesNothing) {
  EXPECT_EQ(output.present(console), "");
  console.placeCursor(3, 3);  // the print position moves, but the cursor is hidden
  EXPECT_EQ(output.present(console), "");
}

TEST_F(XtermOutput, ASmallChangeSendsOnlyItsCells) {
  console.placeCursor(5, 10);
  console.setColor(0, 7);
  console.printText("AB");
  console.setColor(7, 0);
  console.placeCursor(5, 20);
  console.printText("C");
  EXPECT_EQ(output.present(console),
            "\x1b[5;10H\x1b[30;47mAB"
            "\x1b[8C\x1b[37;40mC");
  EXPECT_EQ(output.present(console), "");
}

TEST_F(XtermOutput, GlyphsGoOutAsTheirCharacters) {
  console.placeCursor(2, 2);
  console.printText("\x03\x06\xdf");
  EXPECT_EQ(output.present(console), "\x1b[2;2H\u2665\u2660\u2580");
}

TEST_F(XtermOutput, BlinkingBrightWhiteIsBoldOnEightColours) {
  console.placeCursor(9, 30);
  console.setColor(31, 0);
  console.printText("J");
  console.setColor(7, 0);
  console.printText("x");
  // Going back to plain grey turns the attributes off with sgr0, colours set again.
  EXPECT_EQ(output.present(console), "\x1b[9;30H\x1b[1;5mJ\x1b(B\x1b[0;37;40mx");
}

// The bytes that write `text` at (9, 30) in colours fg on bg, once the blank table is shown.
std::string bytesOfChange(const TerminalCodes& codes, int fg, int bg, std::string_view text) {
  TerminalOutput output(codes, unicodeGlyphs());
  Console console;
  console.hideCursor();
  output.present(console);
  console.placeCursor(9, 30);
  console.setColor(fg, bg);
  console.printText(text);
  return output.present(console);
}

TEST(TerminalOutput, BlinkingBrightWhiteIsItsOwnColourOnSixteen) {
  EXPECT_EQ(bytesOfChange(codesOf("xterm-256color"), 31, 0, "J"), "\x1b[9;30H\x1b[5;97mJ");
}

TEST(TerminalOutput, PcColoursMapToTheTerminalsColours) {
  const TerminalCodes eight = codesOf("xterm");
  const char* ansiOfPc = "04261537";  // black blue green cyan red magenta brown grey
  for (int pc = 0; pc < 8; ++pc) {
    EXPECT_EQ(eight.foreground[pc], std::string("\x1b[3") + ansiOfPc[pc] + "m") << pc;
    EXPECT_EQ(eight.foreground[pc + 8], eight.foreground[pc]) << pc;  // bold brightens
    EXPECT_EQ(eight.background[pc], std::string("\x1b[4") + ansiOfPc[pc] + "m") << pc;
  }
  const TerminalCodes many = codesOf("xterm-256color");
  for (int pc = 0; pc < 8; ++pc)
    EXPECT_EQ(many.foreground[pc + 8], std::string("\x1b[9") + ansiOfPc[pc] + "m") << pc;
}

TEST_F(XtermOutput, TheCursorIsShownAtThePrintPositionOnlyWhileVisible) {
  console.placeCursor(24, 30);
  console.showCursor();
  EXPECT_EQ(output.present(console), "\x1b[24;30H" + unhide);
  console.printText("5");
  EXPECT_EQ(output.present(console), "5");  // written where the cursor stood, which moved on
  console.hideCursor();
  EXPECT_EQ(output.present(console), hide);
}

TEST_F(XtermOutput, TheBellRingsInTheNextPresentOnce) {
  output.ringBell();
  console.placeCursor(1, 1);
  console.printText("Z");
  EXPECT_EQ(output.present(console), "\x07\x1b[1;1HZ");
  EXPECT_EQ(output.present(console), "");
  // Rung twice before a present (two wrong keys typed ahead): two bells.
  output.ringBell();
  output.ringBell();
  EXPECT_EQ(output.present(console), "\x07\x07");
  EXPECT_EQ(output.present(console), "");
}

TEST_F(XtermOutput, AfterInvalidateEverythingIsSentAgain) {
  output.invalidate();
  const std::string bytes = output.present(console);
  EXPECT_EQ(bytes.rfind(reset + clear + "\x1b[37;40m\x1b[80X", 0), 0u);
  EXPECT_EQ(count(bytes, "\x1b[80X"), 25u);
}

TEST_F(XtermOutput, ANoticeHidesTheTableUntilItIsDrawnWhole) {
  EXPECT_EQ(output.notice("trop petit"), reset + clear + hide + "trop petit");
  EXPECT_EQ(count(output.present(console), "\x1b[80X"), 25u);
}

TEST_F(XtermOutput, LeavingPutsTheCursorBelowTheTable) {
  EXPECT_EQ(output.leaveBytes(true), reset + show + "\x1b[25;1H\r\n");
  EXPECT_EQ(output.leaveBytes(false), reset + show + "\r\n");
}

TEST_F(XtermOutput, CellsOutsideTheTableGoWhereTheyArePlacedAndLeaveNothingWhenCleared) {
  output.setScreenSize(120, 30);
  // Placed but never used: not a byte for them, and leaving stays below the table.
  output.placeAside(std::pair{1, 82});
  EXPECT_EQ(output.present(console), "");

  console.aside().use();
  console.aside().writeRow(2, "Ab", 0, 7);
  output.invalidate();
  const std::string whole = output.present(console);
  // The empty cells of a cleared terminal are not sent; the row written is, all of it.
  EXPECT_NE(whole.find("\x1b[2;82H\x1b[30;47mAb" + std::string(Aside::cols - 2, ' ')),
            std::string::npos);
  for (const char* elsewhere : {"\x1b[1;82H", "\x1b[3;82H", "\x1b[5;82H"})
    EXPECT_EQ(whole.find(elsewhere), std::string::npos) << elsewhere;
  EXPECT_EQ(output.present(console), "");

  // Cleared: the terminal's own background, attributes off once for the row.
  console.aside().clear();
  EXPECT_EQ(output.present(console), "\x1b[2;82H" + reset + std::string(Aside::cols, ' '));

  // Below the table, leaving puts the shell's prompt below the panel.
  output.placeAside(std::pair{26, 1});
  EXPECT_EQ(output.leaveBytes(true),
            reset + show + "\x1b[" + std::to_string(25 + Aside::rows) + ";1H\r\n");
  output.placeAside(std::nullopt);
  output.present(console);
  EXPECT_EQ(output.leaveBytes(true), reset + show + "\x1b[25;1H\r\n");
}

TEST(TerminalOutput, WithoutColoursTheLightBackgroundIsReverse) {
  TerminalCodes codes = codesOf("vt100");
  EXPECT_EQ(codes.colorCount, 0);
  EXPECT_EQ(codes.moveTo(2, 3), "\x1b[2;3H");  // its padding dropped
  EXPECT_EQ(bytesOfChange(codes, 0, 7, "P"), "\x1b[9;30H\x1b[7mP");
}

TEST(Terminfo, UnknownTerminalsAndTerminalsWithoutCursorAddressingAreRefused) {
  const int fd = open("/dev/null", O_WRONLY);
  EXPECT_TRUE(std::holds_alternative<std::string>(loadTerminfo("no-such-terminal", fd)));
  EXPECT_TRUE(std::holds_alternative<std::string>(loadTerminfo("dumb", fd)));
  EXPECT_TRUE(std::holds_alternative<TerminalCodes>(loadTerminfo("linux", fd)));
  close(fd);
}

}  // namespace
}  // namespace blackjack::platform
