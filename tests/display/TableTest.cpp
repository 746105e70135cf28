#include "display/Table.h"

#include <gtest/gtest.h>

#include <string>

#include "FixedTable.h"
#include "support/TestTable.h"

namespace blackjack {
namespace {

using testing::drawFixedTable;
using testing::expectFixedTable;
using testing::TestTable;

TEST(Table, FrameAndHelpPanelDrawTheFixedTable) {
  TestTable t;
  Console& console = t.game.console;
  console.setColor(7, 0);
  console.clearScreen();
  drawTableFrame(t.game);
  EXPECT_EQ(console.row(), 1);
  EXPECT_EQ(console.col(), 1);
  drawHelpPanel(t.game);
  EXPECT_EQ(console.foreground(), 7);
  EXPECT_EQ(console.background(), 0);
  expectFixedTable(t.game.console);
}

TEST(Table, ClearPlayAreaBlanksOnlyThePlayArea) {
  TestTable t;
  Console& console = t.game.console;
  drawFixedTable(t.game);
  // A round's leftovers, some of them in inverse colours like a card.
  console.setColor(0, 7);
  for (int row = 2; row <= 24; ++row) {
    console.placeCursor(row, 3);
    console.printText(std::string(50, '#'));
  }
  console.setColor(7, 0);
  clearPlayArea(t.game);
  EXPECT_EQ(console.row(), 24);
  EXPECT_EQ(console.col(), 53);
  expectFixedTable(t.game.console);
}

TEST(Table, HandTotalStandsBesideTheLastCard) {
  struct Case {
    int handIndex, cardRow, cardCol, total;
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
    TestTable t;
    TableState& s = t.game.state;
    s.handTotal = {17, 18, 20, 22};
    s.handTotal[static_cast<std::size_t>(c.handIndex)] = c.total;
    s.handIndex = c.handIndex;
    s.cardRow = c.cardRow;
    s.cardCol = c.cardCol;
    showHandTotal(t.game);
    const int col = c.cardCol + 7;
    EXPECT_EQ(t.text(c.cardRow, col - 1, 7), " Total ");
    EXPECT_EQ(t.text(c.numberRow, col, static_cast<int>(c.number.size()) + 1), c.number + " ");
    EXPECT_EQ(t.game.console.row(), c.numberRow);
    EXPECT_EQ(t.game.console.col(), col + static_cast<int>(c.number.size()));
  }
}

}  // namespace
}  // namespace blackjack
