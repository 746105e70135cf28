/*
 * Runs readLine on a whole game wired to fakes, and checks both the text it returns and what is
 * left on the screen. typeLine puts the cursor at the bet entry, queues the keys and lets readLine
 * take them until Return. The cases cover editing, the limit on length, wrapping and scrolling,
 * the cursor, and F10 during the entry. Each scenario builds its own TestTable, so no screen or
 * sound setting carries over.
 */
#include "wait/ReadLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestTable.h"

namespace blackjack {
namespace {

using testing::TestTable;

// The bet is typed at row 22, column 62.
constexpr int entryRow = 22;
constexpr int entryCol = 62;

// The keys must include a Return: without one, readLine asks for more than the script holds and
// ScriptEnded is thrown.
std::string typeLine(TestTable& t, const std::vector<Key>& typed) {
  t.game.console.placeCursor(entryRow, entryCol);
  for (Key key : typed)
    t.input.type(key);
  return readLine(t.game.console, t.game.wait);
}

std::vector<Key> keysOf(std::string_view text) {
  std::vector<Key> out;
  // Only '\r' becomes Return here. '\n' stays a plain character key, which lets a case check that
  // it is kept out of the line.
  for (char c : text)
    out.push_back(c == '\r' ? keys::returnKey : keys::character(c));
  return out;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(ReadLine, EditsEchoesAndReturnsTheLine) {
  struct Case {
    const char* what;
    std::vector<Key> typed;
    std::string text;  // what readLine returns
    std::string echo;  // row 22 from column 62, to column 80
  };
  const Key f1{0, 59};
  // Some literals are split because a hex escape takes in every hex digit after it: "\x1bde" in
  // one piece would be read as a single escape, not as Escape, d, e.
  const Case cases[] = {
      {"a bet", keysOf("125\r"), "125", "125"},
      {"an immediate Return", keysOf("\r"), "", ""},
      {"blanks and commas kept as typed", keysOf(" 1,5 \r"), " 1,5 ", " 1,5"},
      {"Backspace removes the last character", keysOf("12\b3\r"), "13", "13"},
      {"Backspace on an empty entry does nothing", keysOf("\b\b7\r"), "7", "7"},
      {"Escape starts again where the entry began",
       keysOf("abc\x1b"
              "de\r"),
       "de", "de"},
      {"Escape then Backspace",
       keysOf("ab\x1b\b"
              "c\r"),
       "c", "c"},
      {"control bytes never enter the line",
       keysOf("1\x01\t\n\x7f\x1a"
              "2\r"),
       "12", "12"},
      {"keys without a character are ignored",
       keysOf("4") + std::vector<Key>{keys::up, keys::left, f1, Key{0, 0}} + keysOf("5\r"), "45",
       "45"},
      {"a key is known by its byte, whatever its scan code",
       {Key{'1', 2}, Key{8, 14}, Key{'2', 3}, Key{27, 1}, Key{'3', 4}, Key{13, 28}},
       "3",
       "3"},
      {"code page 437 glyphs are kept", keysOf("\x82\xFE\r"), "\x82\xFE", "\x82\xFE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestTable t;
    EXPECT_EQ(typeLine(t, c.typed), c.text);
    std::string echo = c.echo;
    // Columns 62 to 80 are 19 cells. Padding the expected echo with blanks also proves that erased
    // characters are gone from the screen.
    echo.resize(19, ' ');
    EXPECT_EQ(t.text(entryRow, entryCol, 19), echo);
    EXPECT_EQ(t.text(entryRow + 1, 1, 80), std::string(80, ' '));
    // The line end after Return.
    EXPECT_EQ(t.game.console.row(), entryRow + 1);
    // Return moves to the start of the next row, even after an empty line.
    EXPECT_EQ(t.game.console.col(), 1);
  }
}

TEST(ReadLine, KeepsAt255CharactersAndScrollsLikeAnyOutput) {
  TestTable t;
  t.game.console.placeCursor(25, 1);
  t.game.console.printText("row 25");
  // 19 characters on row 22, 80 on rows 23 and 24 (the last of them scrolls), 76 more.
  const std::string typed = typeLine(t, keysOf(std::string(300, 'x') + "\r"));
  // The 45 characters past the limit are neither returned nor echoed, and Return still ends the
  // line.
  EXPECT_EQ(typed, std::string(255, 'x'));
  // Return's line end on row 24 scrolls once more.
  EXPECT_EQ(t.text(19, 1, 80), std::string(80, ' '));
  // Two scrolls have carried the entry's first row from 22 to 20. Its 61 leading blanks are the
  // columns before 62.
  EXPECT_EQ(t.text(20, 1, 80), std::string(61, ' ') + std::string(19, 'x'));
  EXPECT_EQ(t.text(21, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(t.text(22, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(t.text(23, 1, 80), std::string(76, 'x') + "    ");
  EXPECT_EQ(t.text(24, 1, 80), std::string(80, ' '));
  // Row 25 takes no part in the scrolling, so its text stays in place.
  EXPECT_EQ(t.text(25, 1, 6), "row 25");
  EXPECT_EQ(t.game.console.row(), 24);
  EXPECT_EQ(t.game.console.col(), 1);
}

TEST(ReadLine, BackspaceAndEscapeFollowTheEntryWhenTheScreenScrolls) {
  // 19 + 80 + 80 characters fill rows 22 to 24. After the scroll, b lands at the start of row 24;
  // the two Backspaces remove it and the last a, and c takes that a's place. Escape then has to
  // clear three rows, starting from where the entry's beginning has moved to.
  TestTable t;
  // 179 characters: the last is written in column 80 of row 24 and scrolls the entry up a row.
  EXPECT_EQ(typeLine(t, keysOf(std::string(179, 'a') + "b\b\bc\x1b"
                                                       "7\r")),
            "7");
  // The entry began at row 22 and now begins at row 21; only the 7 is left of it.
  EXPECT_EQ(t.text(21, 1, 80), std::string(61, ' ') + "7" + std::string(18, ' '));
  for (int row = 22; row <= 24; ++row)
    EXPECT_EQ(t.text(row, 1, 80), std::string(80, ' ')) << row;
  // Return from row 21 ends on row 22, which shows that the 7 caused no scroll.
  EXPECT_EQ(t.game.console.row(), 22);
}

TEST(ReadLine, BackspaceWalksBackOverTheWrap) {
  TestTable t;
  // 20 characters: the 20th goes to column 1 of row 23.
  EXPECT_EQ(typeLine(t, keysOf(std::string(20, 'a') + "\b\bbc\r")), std::string(18, 'a') + "bc");
  // The second Backspace crosses from row 23 back to column 80 of row 22, so b is written there
  // and c wraps to row 23 again.
  EXPECT_EQ(t.text(entryRow, entryCol, 19), std::string(18, 'a') + "b");
  EXPECT_EQ(t.text(entryRow + 1, 1, 2), "c ");
  EXPECT_EQ(t.game.console.row(), entryRow + 2);
}

TEST(ReadLine, TheCursorShowsOnlyWhileTheLineIsTyped) {
  TestTable t;
  Console& console = t.game.console;
  std::vector<bool> shown;
  // The screen is presented at every wait, so this samples the cursor just when a key is awaited.
  t.screen.onPresent = [&](const Console& c) { shown.push_back(c.cursorVisible()); };
  console.hideCursor();
  t.input.type("12\r");
  readLine(console, t.game.wait);
  EXPECT_EQ(shown, std::vector<bool>(3, true));  // one wait for each key
  EXPECT_FALSE(console.cursorVisible());
}

TEST(ReadLine, F10DuringTheEntryFlipsTheSoundWhenTheLineEnds) {
  for (int presses : {0, 1, 2, 3}) {
    SCOPED_TRACE(::testing::Message() << presses << " presses of F10");
    TestTable t;
    // Until the toggle is installed, F10 is an ordinary key to the wait and flips nothing.
    t.game.wait.installSoundToggle();
    std::vector<int> soundDuringEntry;
    t.screen.onPresent = [&](const Console&) { soundDuringEntry.push_back(t.game.state.soundOn); };
    t.input.type("1");
    for (int i = 0; i < presses; ++i)
      t.input.type(keys::f10);
    t.input.type("2\r");
    t.game.console.placeCursor(entryRow, entryCol);
    EXPECT_EQ(readLine(t.game.console, t.game.wait), "12");
    // A press must not show its effect between keys, so each wait of the entry still sees sound
    // on.
    for (int soundOn : soundDuringEntry)
      EXPECT_EQ(soundOn, 1);
    // Presses before the flip merge into one.
    EXPECT_EQ(t.game.state.soundOn, presses == 0 ? 1 : 0);
    // The third cell is blank: F10 leaves no mark in the echo.
    EXPECT_EQ(t.game.console.text(entryRow, entryCol, 3), "12 ");
  }
}

}  // namespace
}  // namespace blackjack
