/*
 * Drives a Console through its public calls and reads back cells, colours and the print position,
 * with rows and columns counted from 1 on a screen of 25 rows by 80. The wrapping, scrolling and
 * tab tests run tables of cases: place the cursor, make one write, then compare where the glyphs
 * landed and where the position came to rest. Scrolling and tabs start from a screen with a letter
 * per row, so a row that moved or was overwritten shows it. Each case builds its own Console, so
 * no state passes from one to the next.
 */
#include "display/Console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace blackjack {
namespace {

std::string screenText(const Console& console) {
  // One run over the whole screen: text() reads on from column 80 into column 1 of the next row.
  return console.text(1, 1, Console::rows * Console::cols);
}

// Where one item lands: its glyphs as a run of cells and the print position after it.
struct ItemCase {
  const char* what;
  int row, col;
  std::function<void(Console&)> write;
  int firstRow, firstCol;
  std::string cells;  // the glyphs the item leaves, from (firstRow, firstCol)
  int endRow, endCol;
};

// An item that does not fit in the rest of its row moves whole to the next one, and filling column
// 80 wraps at once. The expected end position therefore tells apart a wrap made early, late or
// twice.
TEST(Console, ItemsWrapAndFitInTheRow) {
  const std::string x15(15, 'x');
  // Longer than any row, so it can never fit: it still moves to column 1 first, then fills one row
  // and 20 cells of the next, which leaves the position at column 21.
  const std::string x100(100, 'x');
  const ItemCase cases[] = {
      {"a glyph in column 80 wraps at once", 2, 80, [](Console& c) { c.printText("x"); }, 2, 80,
       "x", 3, 1},
      {"the next glyph then goes to column 1, no blank row", 2, 80,
       [](Console& c) {
         c.printText("x");
         // The position is already (3, 1) here, so the two cells read from (2, 80) cross the row
         // end.
         c.printText("y");
       },
       2, 80, "xy", 3, 2},
      {"a 28-cell item from column 53 fits exactly", 19, 53,
       [](Console& c) { c.printText(std::string(28, 'x')); }, 19, 53, std::string(28, 'x'), 20, 1},
      {"15 cells do not fit in the 13 left at column 68", 10, 68,
       [&](Console& c) { c.printText(x15); }, 11, 1, x15, 11, 16},
      {"a long item from column 1 runs on", 5, 1, [&](Console& c) { c.printText(x100); }, 5, 1,
       x100, 6, 21},
      {"a long item elsewhere starts on the next row", 5, 10,
       [&](Console& c) { c.printText(x100); }, 6, 1, x100, 7, 21},
      {"an empty text changes nothing", 5, 79, [](Console& c) { c.printText(""); }, 5, 79, "", 5,
       79},
      {"a number and its blank are one item that fits", 5, 77,
       [](Console& c) { c.printNumber(21); }, 5, 77, " 21 ", 6, 1},
      {"a number and its blank move on together", 5, 78, [](Console& c) { c.printNumber(21); }, 6,
       1, " 21 ", 6, 5},
      {"a line after a text that ends in column 80 moves one row further", 5, 79,
       [](Console& c) { c.printLine("xy"); }, 5, 79, "xy", 7, 1},
      {"an empty line still ends the line", 5, 10, [](Console& c) { c.printLine(""); }, 5, 10, "",
       6, 1},
      {"spaces are not an item: they wrap cell by cell", 5, 78,
       [](Console& c) {
         // The blanks take columns 78 to 80 and column 1 of row 6, so the x lands in column 2.
         c.printSpaces(4);
         c.printText("x");
       },
       6, 2, "x", 6, 3},
      {"the bell counts in the item's length but takes no cell", 9, 62,
       [](Console& c) { c.printText("\xFE\xFEJ'ai un BLACKJACK\a"); }, 10, 1,
       "\xFE\xFEJ'ai un BLACKJACK", 10, 20},
  };
  for (const ItemCase& t : cases) {
    SCOPED_TRACE(t.what);
    Console console;
    console.placeCursor(t.row, t.col);
    t.write(console);
    EXPECT_EQ(console.text(t.firstRow, t.firstCol, static_cast<int>(t.cells.size())), t.cells);
    // Nothing but the item was written.
    const std::string all = screenText(console);
    // Only glyphs other than blanks are counted, on both sides, because the untouched screen is
    // itself full of blanks.
    EXPECT_EQ(
        all.size() - static_cast<std::size_t>(std::count(all.begin(), all.end(), ' ')),
        t.cells.size() - static_cast<std::size_t>(std::count(t.cells.begin(), t.cells.end(), ' ')));
    EXPECT_EQ(console.row(), t.endRow);
    EXPECT_EQ(console.col(), t.endCol);
  }
}

// Every row shows its own letter; row 25 shows 'Z'.
Console letteredScreen() {
  Console console;
  for (int row = 1; row <= Console::rows; ++row) {
    // putGlyph leaves the print position alone, so filling column 80 of the bottom rows scrolls
    // nothing.
    for (int col = 1; col <= Console::cols; ++col)
      console.putGlyph(row, col, static_cast<std::uint8_t>(row == 25 ? 'Z' : 'A' + row - 1));
  }
  return console;
}

// Whether the line ends on row 24 or on row 25, rows 1 to 24 move up by one and the position comes
// to rest at (24, 1). A glyph written on row 24 moves up with its row; one on row 25 stays.
TEST(Console, RowsOneTo24ScrollAndRow25Stays) {
  struct Case {
    const char* what;
    int row, col;
    std::function<void(Console&)> write;
    int glyphRow, glyphCol;  // where the written glyph ends up, 0 for none
  };
  const Case cases[] = {
      {"a line end on row 24", 24, 5, [](Console& c) { c.lineEnd(); }, 0, 0},
      {"a line end on row 25", 25, 5, [](Console& c) { c.lineEnd(); }, 0, 0},
      {"a glyph in column 80 of row 24", 24, 80, [](Console& c) { c.printText("*"); }, 23, 80},
      {"a glyph in column 80 of row 25", 25, 80, [](Console& c) { c.printText("*"); }, 25, 80},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    Console console = letteredScreen();
    console.setColor(0, 7);  // the new row 24 is blank in the current colours
    console.placeCursor(t.row, t.col);
    t.write(console);
    if (t.glyphRow != 0) {
      EXPECT_EQ(console.cell(t.glyphRow, t.glyphCol).glyph, '*');
      // Puts back the letter the star replaced, so the row checks below need no exception. In row
      // 23 that is 'A' + 23 = 'X', the letter that came up from row 24.
      console.putGlyph(t.glyphRow, t.glyphCol, t.glyphRow == 25 ? 'Z' : 'A' + t.glyphRow);
    }
    // Each of these rows now holds the letter of the row below it: row 1 shows 'B', and the old
    // 'A' is gone.
    for (int row = 1; row <= 23; ++row)
      EXPECT_EQ(console.text(row, 1, 80), std::string(80, static_cast<char>('A' + row))) << row;
    EXPECT_EQ(console.text(24, 1, 80), std::string(80, ' '));
    EXPECT_EQ(console.cell(24, 1), (Cell{' ', 0, 7, false}));
    EXPECT_EQ(console.text(25, 1, 80), std::string(80, 'Z'));
    EXPECT_EQ(console.row(), 24);
    EXPECT_EQ(console.col(), 1);
  }
}

TEST(Console, TabToWritesBlanksUpToTheColumn) {
  struct Case {
    int col, target;
    int endRow, endCol;
  };
  const Case cases[] = {
      {10, 20, 5, 20},  // forward
      {20, 20, 5, 20},  // already there: nothing written
      {30, 20, 6, 20},  // past it: the next row, blanks from column 1
      {30, 1, 6, 1},    // past column 1: only the line end
      {1, 80, 5, 80},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(::testing::Message() << "from column " << t.col << " to " << t.target);
    Console console = letteredScreen();
    console.placeCursor(5, t.col);
    console.tabTo(t.target);
    EXPECT_EQ(console.row(), t.endRow);
    EXPECT_EQ(console.col(), t.endCol);
    // A tab on the same row blanks from the starting column; after a line end it blanks from
    // column 1. The target column itself is not written: 10 to 20 blanks columns 10 to 19, and 1
    // to 80 leaves column 80 alone, so nothing wraps.
    const int blankFrom = t.endRow == 5 ? t.col : 1;
    const int blanks = t.endCol - blankFrom;
    // Both rows are checked, since a tab that moves on must leave the rest of row 5 as it was.
    for (int row = 5; row <= 6; ++row) {
      const char letter = static_cast<char>('A' + row - 1);
      std::string expected(80, letter);
      if (row == t.endRow)
        expected.replace(static_cast<std::size_t>(blankFrom - 1), static_cast<std::size_t>(blanks),
                         std::string(blanks, ' '));
      EXPECT_EQ(console.text(row, 1, 80), expected) << "row " << row;
    }
  }
}

TEST(Console, TheBellRingsAndTakesNoCell) {
  Console console;
  int rings = 0;
  console.onBell([&] { ++rings; });
  console.placeCursor(3, 5);
  console.printText("ab\a");
  EXPECT_EQ(rings, 1);
  // The third cell read is where a glyph for the bell would have shown.
  EXPECT_EQ(console.text(3, 5, 3), "ab ");
  EXPECT_EQ(console.col(), 7);
  console.printText("\a\ac");
  EXPECT_EQ(rings, 3);
  EXPECT_EQ(console.text(3, 5, 4), "abc ");
}

TEST(Console, ColoursGoWithEveryWriteAndClear) {
  Console console;
  // A foreground of 31 is stored as colour 15 with the cell's last field set.
  console.setColor(31, 0);
  console.placeCursor(9, 40);
  console.printText("?");
  EXPECT_EQ(console.cell(9, 40), (Cell{'?', 15, 0, true}));
  console.setColor(0, 7);
  console.printText("a");
  EXPECT_EQ(console.cell(9, 41), (Cell{'a', 0, 7, false}));
  EXPECT_EQ(console.cell(9, 40), (Cell{'?', 15, 0, true}));  // written cells keep theirs

  // Clearing uses the colours now in force, also for row 25 and for cells written in others.
  console.clearScreen();
  EXPECT_EQ(console.cell(9, 40), (Cell{' ', 0, 7, false}));
  EXPECT_EQ(console.cell(25, 80), (Cell{' ', 0, 7, false}));
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.col(), 1);
}

TEST(Console, PutGlyphChangesOnlyTheGlyph) {
  Console console;
  console.setColor(0, 7);
  console.clearScreen();
  // The current colours now differ from those on the screen, so a putGlyph that applied them would
  // be caught below.
  console.setColor(7, 0);
  console.placeCursor(12, 34);
  // Printing in these two corners would scroll the screen; putGlyph must not.
  console.putGlyph(25, 80, 188);
  console.putGlyph(24, 80, 186);
  EXPECT_EQ(console.cell(25, 80), (Cell{188, 0, 7, false}));
  EXPECT_EQ(console.cell(24, 80), (Cell{186, 0, 7, false}));
  EXPECT_EQ(console.row(), 12);
  EXPECT_EQ(console.col(), 34);
  EXPECT_EQ(console.text(1, 1, 80), std::string(80, ' '));  // nothing scrolled
}

}  // namespace
}  // namespace blackjack
