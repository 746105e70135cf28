#include "platform/TerminalOutput.h"

#include <fcntl.h>
#include <unistd.h>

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

class XtermOutput : public ::testing::Test {
 protected:
  XtermOutput() : output(codesOf("xterm"), unicodeGlyphs()) {
    console.hideCursor();
    output.present(console);  // the whole table once; what follows are changes
  }

  Console console;
  TerminalOutput output;
};

TEST_F(XtermOutput, TheFirstPresentClearsAndSendsEveryCell) {
  TerminalOutput fresh(codesOf("xterm"), unicodeGlyphs());
  console.placeCursor(1, 1);
  console.printText("A");
  const std::string bytes = fresh.present(console);
  EXPECT_EQ(bytes.rfind(reset + clear + "\x1b[37m\x1b[40m" + "A ", 0), 0u);
  EXPECT_EQ(count(bytes, " "), 25u * 80 - 1);
  EXPECT_EQ(count(bytes, "\x1b[1m"), 0u);
  EXPECT_EQ(count(bytes, "H"), 1u + 24);  // clear's home, then a cup for each row after the first
  EXPECT_TRUE(bytes.ends_with(hide));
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
            "\x1b[5;10H\x1b[30m\x1b[47mAB"
            "\x1b[5;20H\x1b[37m\x1b[40mC");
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
  EXPECT_EQ(output.present(console), "\x1b[9;30H\x1b[1m\x1b[5mJ" + reset + "\x1b[37m\x1b[40mx");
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
  EXPECT_EQ(bytesOfChange(codesOf("xterm-256color"), 31, 0, "J"), "\x1b[9;30H\x1b[5m\x1b[97mJ");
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
  EXPECT_EQ(output.present(console), "\x1b[24;30H" + show);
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
  EXPECT_EQ(bytes.rfind(reset + clear + "\x1b[37m\x1b[40m ", 0), 0u);
  EXPECT_EQ(count(bytes, " "), 25u * 80);
}

TEST_F(XtermOutput, ANoticeHidesTheTableUntilItIsDrawnWhole) {
  EXPECT_EQ(output.notice("trop petit"), reset + clear + hide + "trop petit");
  EXPECT_EQ(count(output.present(console), " "), 25u * 80);
}

TEST_F(XtermOutput, LeavingPutsTheCursorBelowTheTable) {
  EXPECT_EQ(output.leaveBytes(true), reset + show + "\x1b[25;1H\r\n");
  EXPECT_EQ(output.leaveBytes(false), reset + show + "\r\n");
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
