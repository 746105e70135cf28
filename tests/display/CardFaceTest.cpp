#include "display/CardFace.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "FixedTable.h"
#include "support/TestTable.h"

namespace blackjack {
namespace {

using testing::TestTable;

constexpr std::uint8_t sunGlyph = 15;  // ☼
constexpr Cell inverseBlank{' ', 0, 7, false};

// Fills the deck's ranks as buildDeck leaves them.
void fillRanks(TableState& s) {
  for (int slot = 1; slot <= deckSize; ++slot)
    s.deckRank[static_cast<std::size_t>(slot)] = (slot - 1) % 13 + 1;
}

// The faces of the ranks ace to king as seen on screen, top row first; 's' is the suit.
constexpr std::array<std::array<std::string_view, 7>, 13> facePictures = {{
    {"    A", "     ", "     ", "  s  ", "     ", "     ", "A    "},
    {"    2", "     ", "  s  ", "     ", "  s  ", "     ", "2    "},
    {"    3", "  s  ", "     ", "  s  ", "     ", "  s  ", "3    "},
    {"    4", "     ", " s s ", "     ", " s s ", "     ", "4    "},
    {"    5", " s s ", "     ", "  s  ", "     ", " s s ", "5    "},
    {"    6", " s s ", "     ", " s s ", "     ", " s s ", "6    "},
    {"    7", " s s ", "     ", " sss ", "     ", " s s ", "7    "},
    {"    8", " s s ", "  s  ", " s s ", "  s  ", " s s ", "8    "},
    {"    9", " sss ", "     ", " sss ", "     ", " sss ", "9    "},
    {"   10", " s s ", " s s ", " s s ", " s s ", " s s ", "10   "},
    {"    J", " sss ", " s s ", " sJs ", " s s ", " sss ", "J    "},
    {"    Q", " sss ", " s s ", " sQs ", " s s ", " sss ", "Q    "},
    {"    K", " sss ", " s s ", " sKs ", " s s ", " sss ", "K    "},
}};

struct Suit {
  int firstSlot, lastSlot;
  std::uint8_t glyph;
};
constexpr Suit suits[] = {{1, 13, 6}, {14, 26, 4}, {27, 39, 3}, {40, 52, 5}};  // ♠ ♦ ♥ ♣

// Checks the 35 cells of a face at (cardRow, cardCol), top row first.
void expectFace(const Console& console, int cardRow, int cardCol,
                const std::array<std::string_view, 7>& picture, std::uint8_t suit) {
  for (int line = 0; line < 7; ++line) {
    for (int c = 0; c < 5; ++c) {
      const char drawn = picture[static_cast<std::size_t>(line)][static_cast<std::size_t>(c)];
      Cell expected = inverseBlank;
      expected.glyph = drawn == 's' ? suit : static_cast<std::uint8_t>(drawn);
      const int row = cardRow - 1 + line;
      const int col = cardCol + 2 + c;
      EXPECT_EQ(console.cell(row, col), expected) << "row " << row << ", column " << col;
    }
  }
}

TEST(CardFace, PositionCardPlacesEachHandsCards) {
  struct Case {
    int handIndex, count;
    int cardRow, cardCol;
  };
  const Case cases[] = {
      {dealerHand, 1, 3, 2}, {dealerHand, 2, 3, 8},  {dealerHand, 9, 3, 50},  {mainHand, 1, 11, 2},
      {mainHand, 3, 11, 14}, {secondHand, 1, 19, 2}, {secondHand, 5, 19, 26},
  };
  for (const Case& c : cases) {
    TestTable t;
    TableState& s = t.game.state;
    s.handIndex = c.handIndex;
    // Only the hand's own count counts.
    s.dealerCardCount = c.handIndex == dealerHand ? c.count : 7;
    s.playerCardCount = c.handIndex == dealerHand ? 7 : c.count;
    positionCard(t.game);
    EXPECT_EQ(s.cardRow, c.cardRow) << "hand " << c.handIndex << ", card " << c.count;
    EXPECT_EQ(s.cardCol, c.cardCol) << "hand " << c.handIndex << ", card " << c.count;
  }
}

TEST(CardFace, EverySlotShowsItsRankAndSuit) {
  for (const Suit& suit : suits) {
    for (int slot = suit.firstSlot; slot <= suit.lastSlot; ++slot) {
      SCOPED_TRACE(::testing::Message() << "slot " << slot);
      TestTable t;
      Console& console = t.game.console;
      TableState& s = t.game.state;
      fillRanks(s);
      // Something under and around the card, which the face must cover and leave alone.
      for (int row = 9; row <= 19; ++row) {
        console.placeCursor(row, 1);
        console.printText(std::string(30, '#'));
      }
      s.cardIndex = slot;
      s.cardRow = 11;
      s.cardCol = 8;
      drawCardFace(t.game);
      expectFace(console, 11, 8, facePictures[static_cast<std::size_t>((slot - 1) % 13)],
                 suit.glyph);
      for (int row = 9; row <= 18; ++row) {
        for (int col : {9, 15})
          EXPECT_EQ(console.cell(row, col), (Cell{'#', 7, 0, false}));
      }
      for (int col = 10; col <= 14; ++col) {
        EXPECT_EQ(console.cell(9, col), (Cell{'#', 7, 0, false}));
        EXPECT_EQ(console.cell(17, col), (Cell{'#', 7, 0, false}));
      }
      EXPECT_EQ(console.foreground(), 7);
      EXPECT_EQ(console.background(), 0);
    }
  }
}

TEST(CardFace, TheBackFollowsTheHoleCardTone) {
  TestTable t;
  Console& console = t.game.console;
  // The tone holds the game, which shows the screen meanwhile: the back is not there yet.
  std::vector<std::uint8_t> underTone;
  t.screen.onPresent = [&](const Console& c) { underTone.push_back(c.cell(2, 10).glyph); };
  drawCardBack(t.game);
  ASSERT_EQ(t.tones.sounds.size(), 1u);
  EXPECT_FALSE(underTone.empty());
  for (std::uint8_t glyph : underTone)
    EXPECT_EQ(glyph, ' ');
  for (int row = 1; row <= Console::rows; ++row) {
    for (int col = 1; col <= Console::cols; ++col) {
      const bool back = row >= 2 && row <= 8 && col >= 10 && col <= 14;
      EXPECT_EQ(console.cell(row, col), back ? (Cell{sunGlyph, 0, 7, false}) : Cell{})
          << "row " << row << ", column " << col;
    }
  }
  EXPECT_EQ(console.foreground(), 7);
  EXPECT_EQ(console.background(), 0);
}

TEST(CardFace, TheBackIsDrawnSilentlyWithTheSoundOff) {
  TestTable t;
  t.game.state.soundOn = 0;
  drawCardBack(t.game);
  EXPECT_TRUE(t.tones.sounds.empty());
  EXPECT_EQ(t.text(8, 10, 5), std::string(5, static_cast<char>(sunGlyph)));
}

TEST(CardFace, TheHoleCardsFaceHidesTheBack) {
  TestTable t;
  TableState& s = t.game.state;
  fillRanks(s);
  drawCardBack(t.game);
  s.handIndex = dealerHand;
  s.dealerCardCount = 2;
  positionCard(t.game);
  s.cardIndex = 1;  // the ace of spades: the fewest cells of all
  drawCardFace(t.game);
  for (int row = 1; row <= Console::rows; ++row) {
    for (int col = 1; col <= Console::cols; ++col)
      EXPECT_NE(t.cell(row, col).glyph, sunGlyph) << "row " << row << ", column " << col;
  }
  expectFace(t.game.console, 3, 8, facePictures[0], 6);
}

TEST(CardFace, TheDealersNinthCardCoversTheDividerAndThePanelsEdge) {
  TestTable t;
  TableState& s = t.game.state;
  testing::drawFixedTable(t.game);
  fillRanks(s);
  s.handIndex = dealerHand;
  s.dealerCardCount = 9;
  positionCard(t.game);
  s.cardIndex = 36;  // the 10 of hearts, whose labels reach both edges
  drawCardFace(t.game);
  expectFace(t.game.console, 3, 50, facePictures[9], 3);
  testing::expectFixedTable(t.game.console, [](int row, int col) {
    return row >= 2 && row <= 8 && col >= 52 && col <= 56;
  });
}

}  // namespace
}  // namespace blackjack
