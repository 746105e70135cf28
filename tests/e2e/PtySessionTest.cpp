// The harness itself, on small shell scripts whose screens are known.

#include <gtest/gtest.h>

#include "PtySession.h"

namespace blackjack::e2e {
namespace {

TEST(PtySession, ReadsGlyphsColoursAndAttributesOfEachCell) {
  auto session = PtySession::shell(
      "printf '\\033[37;40mg\\033[30;47mi\\033[5;97;40mW\\033[0m\\033[1;37mb"
      "\\033[0;7mr\\033[0md\\342\\226\\200\\342\\225\\235\\342\\231\\245'; read x");
  ASSERT_TRUE(session.waitForText("gi"));
  // The heart is printed last: once it shows, every glyph before it has been taken in, even if the
  // output came in several reads.
  ASSERT_TRUE(session.waitForText("♥"));
  struct Case {
    int column;
    char32_t glyph;
    int foreground, background;
    bool bold, blink, reverse;
  };
  // SGR 30 to 37 give colours 0 to 7, and 97 gives 15. Bold is a flag of its own, so the b keeps
  // colour 7, and reverse leaves the two colours unswapped. Column 10 was never written: it shows
  // how an untouched cell reads.
  const Case cases[] = {
      {1, U'g', 7, 0, false, false, false},
      {2, U'i', 0, 7, false, false, false},
      {3, U'W', 15, 0, false, true, false},
      {4, U'b', 7, kDefaultColour, true, false, false},
      {5, U'r', kDefaultColour, kDefaultColour, false, false, true},
      {6, U'd', kDefaultColour, kDefaultColour, false, false, false},
      {7, U'▀', kDefaultColour, kDefaultColour, false, false, false},
      {8, U'╝', kDefaultColour, kDefaultColour, false, false, false},
      {9, U'♥', kDefaultColour, kDefaultColour, false, false, false},
      {10, U' ', kDefaultColour, kDefaultColour, false, false, false},
  };
  const ScreenImage screen = session.screen();
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column));
    const CellLook& look = screen.cell(1, c.column);
    EXPECT_EQ(look.glyph, c.glyph);
    EXPECT_EQ(look.foreground, c.foreground);
    EXPECT_EQ(look.background, c.background);
    EXPECT_EQ(look.bold, c.bold);
    EXPECT_EQ(look.blink, c.blink);
    EXPECT_EQ(look.reverse, c.reverse);
  }
  EXPECT_EQ(screen.text(1, 1, 6), "giWbrd");
  // Columns count cells, not bytes: these glyphs take three bytes each but one column.
  EXPECT_EQ(screen.find("▀╝♥").column, 7);
}

TEST(PtySession, GivesTheProgramItsEnvironmentWindowAndKeys) {
  SessionOptions options;
  options.environment.push_back("GREETING=bonjour");
  auto session = PtySession::shell(
      "printf '%s %s %s\\n' \"$TERM\" \"$LANG\" \"$GREETING\"; stty size; read line; "
      "echo \"got:$line\"",
      options);
  ASSERT_TRUE(session.waitForTextAt(1, 1, "xterm-256color C.UTF-8 bonjour"));
  ASSERT_TRUE(session.waitForTextAt(2, 1, "25 80"));
  // A carriage return is what Enter sends; the terminal turns it into the newline that read waits
  // for.
  session.send("abc\r");
  // The terminal echoes the typed line on row 3, so the answer lands on row 4.
  EXPECT_TRUE(session.waitForTextAt(4, 1, "got:abc"));
  EXPECT_EQ(session.waitForExit(), 0);
}

TEST(PtySession, ResizesTheWindowAndTheEmulator) {
  auto session = PtySession::shell("stty size; read x; stty size; read y");
  ASSERT_TRUE(session.waitForText("25 80"));
  // Resized before the key is sent: the second stty runs only once the read has returned, so it
  // finds the new size in place.
  session.resize(30, 100);
  session.send("\r");
  EXPECT_TRUE(session.waitForText("30 100"));
  EXPECT_EQ(session.screen().rowCount(), 30);
  EXPECT_EQ(session.screen().columnCount(), 100);
}

TEST(PtySession, FindsAScreenThatWasShownOnlyForAMoment) {
  auto session =
      PtySession::shell("printf 'first\\033[?25l'; printf '\\r\\033[K\\033[?25hsecond'; read x");
  // The second printf wipes this state at once. The wait looks at each step, so it finds the state
  // even when both writes arrive in one read.
  const auto shown = session.waitUntil([](const ScreenImage& screen) {
    return screen.contains("first") && !screen.cursorVisible();
  });
  ASSERT_TRUE(shown.has_value());
  ASSERT_TRUE(session.waitForText("second"));
  EXPECT_TRUE(session.terminal().cursorVisible());
  EXPECT_FALSE(session.screen().contains("first"));
  const ScreenImage then = session.terminal().screenAt(*shown);
  EXPECT_EQ(then.text(1, 1, 6), "first ");
  EXPECT_FALSE(then.cursorVisible());
  const auto later = session.terminal().firstStepWhere(
      *shown, [](const ScreenImage& screen) { return screen.contains("second"); }, {1});
  ASSERT_TRUE(later.has_value());
  EXPECT_GT(*later, *shown);
}

TEST(PtySession, ReportsHowTheProgramEnded) {
  struct Case {
    const char* script;
    int signal;  // sent once the script shows "ready"; 0: none; -1: the terminal is closed
    int status;
  };
  // A signal gives 128 plus its number: SIGTERM (15) makes 143, SIGINT (2) makes 130 and the
  // hang-up's SIGHUP (1) makes 129. With exec, cat takes over the shell's process, so the signal
  // strikes the very process whose status is collected.
  const Case cases[] = {
      {"printf ready; exit 3", 0, 3},
      {"printf ready; exec cat", SIGTERM, 143},
      {"printf ready; exec cat", SIGINT, 130},
      {"printf ready; exec cat", -1, 129},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.script) + ", signal " + std::to_string(c.signal));
    auto session = PtySession::shell(c.script);
    ASSERT_TRUE(session.waitForText("ready"));
    if (c.signal > 0) session.sendSignal(c.signal);
    if (c.signal < 0) session.hangUp();
    EXPECT_EQ(session.waitForExit(), c.status);
  }
}

TEST(PtySession, AWaitThatFailsShowsTheScreenAndEndsWithTheOutput) {
  // The script ends right after printing, so the wait stops at the end of the output, not at its
  // timeout.
  auto session = PtySession::shell("printf 'on screen'");
  const ::testing::AssertionResult result = session.waitForText("never shown");
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find(" 1: on screen"), std::string::npos)
      << result.message();
  // The failed wait has already collected the exit status, without a call to waitForExit.
  EXPECT_EQ(session.exitStatus(), 0);
}

}  // namespace
}  // namespace blackjack::e2e
