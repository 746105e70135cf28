/*
 * Checks the drawing of the table on a Console: the frame with its help panel, the clearing of the
 * play area and the total beside a hand. The first two are compared cell by cell, colours
 * included, with the stored picture behind expectFixedTable; the total is read back as text.
 */
#include "display/Table.h"

#include <gtest/gtest.h>

#include <string>

#include "FixedTable.h"
#include "base/TableState.h"
#include "display/Console.h"

namespace blackjack {
namespace {

using testing::drawFixedTable;
using testing::expectFixedTable;

// Takes the steps of drawFixedTable one by one, to see the print position at home between frame
// and panel.
TEST(Table, FrameAndHelpPanelDrawTheFixedTable) {
  Console console;
  console.setColor(7, 0);
  console.clearScreen();
  drawTableFrame(console);
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.col(), 1);
  drawHelpPanel(console);
  EXPECT_EQ(console.foreground(), 7);
  EXPECT_EQ(console.background(), 0);
  expectFixedTable(console);
}

TEST(Table, ClearPlayAreaBlanksOnlyThePlayArea) {
  Console console;
  drawFixedTable(console);
  // A round's leftovers, some of them in inverse colours like a card.
  console.setColor(0, 7);
  for (int row = 2; row <= 24; ++row) {
    console.placeCursor(row, 3);
    console.printText(std::string(50, '#'));
  }
  console.setColor(7, 0);
  clearPlayArea(console);
  EXPECT_EQ(console.row(), 24);
  // Column 53 is also where the last row of leftovers ended: 3 + 50.
  EXPECT_EQ(console.col(), 53);
  expectFixedTable(console);
}

TEST(Table, HandTotalStandsBesideTheLastCard) {
  struct Case {
    int handIndex, cardRow, cardCol, total;  // the hand is only named in the trace
    // Three rows below cardRow: 11 gives 14, 19 gives 22.
    int numberRow;
    std::string number;  // from column cardCol + 7, its blank included
  };
  const Case cases[] = {
      {mainHand, 11, 14, 19, 14, " 19 "},
      {secondHand, 19, 8, 21, 22, " 21 "},
      {mainHand, 11, 8, 5, 14, " 5 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "hand " << c.handIndex << ", total " << c.total);
    Console console;
    showHandTotal(console, c.cardRow, c.cardCol, c.total);
    const int col = c.cardCol + 7;
    EXPECT_EQ(console.text(c.cardRow, col - 1, 7), " Total ");
    // Reads one cell past the number's own blank, which must still be empty.
    EXPECT_EQ(console.text(c.numberRow, col, static_cast<int>(c.number.size()) + 1),
              c.number + " ");
    EXPECT_EQ(console.row(), c.numberRow);
    EXPECT_EQ(console.col(), col + static_cast<int>(c.number.size()));
  }
}

}  // namespace
}  // namespace blackjack
