#include "display/CardFace.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "FixedTable.h"
#include "display/Console.h"
#include "display/Layout.h"

namespace blackjack {
namespace {

constexpr std::uint8_t sunGlyph = 15;  // ☼
constexpr Cell inverseBlank{' ', 0, 7, false};

// The rank of a deck slot, as the deck fixes it.
int rankOf(int slot) {
  return (slot - 1) % 13 + 1;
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

TEST(CardFace, EverySlotShowsItsRankAndSuit) {
  for (const Suit& suit : suits) {
    for (int slot = suit.firstSlot; slot <= suit.lastSlot; ++slot) {
      SCOPED_TRACE(::testing::Message() << "slot " << slot);
      Console console;
      // Something under and around the card, which the face must cover and leave alone.
      for (int row = 9; row <= 19; ++row) {
        console.placeCursor(row, 1);
        console.printText(std::string(30, '#'));
      }
      drawCardFace(console, 11, 8, slot, rankOf(slot));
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

// The hole-card tone before it is the dealing's (see the dealing test).
TEST(CardFace, TheBackFillsTheHoleCardsPlaceAndNothingElse) {
  Console console;
  drawCardBack(console);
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

TEST(CardFace, TheHoleCardsFaceHidesTheBack) {
  Console console;
  drawCardBack(console);
  // The dealer's second card: the ace of spades, the fewest cells of all.
  drawCardFace(console, dealerCardRow, cardColOf(2), 1, rankOf(1));
  for (int row = 1; row <= Console::rows; ++row) {
    for (int col = 1; col <= Console::cols; ++col)
      EXPECT_NE(console.cell(row, col).glyph, sunGlyph) << "row " << row << ", column " << col;
  }
  expectFace(console, 3, 8, facePictures[0], 6);
}

TEST(CardFace, TheDealersNinthCardCoversTheDividerAndThePanelsEdge) {
  Console console;
  testing::drawFixedTable(console);
  // The 10 of hearts, whose labels reach both edges.
  drawCardFace(console, dealerCardRow, cardColOf(9), 36, rankOf(36));
  expectFace(console, 3, 50, facePictures[9], 3);
  testing::expectFixedTable(
      console, [](int row, int col) { return row >= 2 && row <= 8 && col >= 52 && col <= 56; });
}

}  // namespace
}  // namespace blackjack
