/*
 * Reads a picture of the terminal as a player would, and builds the start-up table to compare it
 * with. A card is recognised by redrawing it: one corner gives the rank, one pip the suit, and the
 * face drawn from those two must match the screen cell by cell. Hands and prompts are found by the
 * same card geometry, so cell numbering, card positions and the spacing between cards have to
 * change together.
 */
#include "GameScreen.h"

#include <array>
#include <initializer_list>

#include "lines/Lines.h"

namespace blackjack::e2e {
namespace {

// The length in bytes of the UTF-8 character that starts with `lead`.
std::size_t utf8Length(unsigned char lead) {
  return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// The cells of the face grid (0 the bottom-left corner, 34 the top-right) that hold the suit:
// the pips of ranks 1 to 10, and the ring around the letter of a jack, queen or king.
const std::vector<int>& pipCells(int rank) {
  // Indexed by rank, so the empty entry 0 puts the ace at 1. No list holds a corner cell (0, 1, 33
  // or 34), which faceGrid() needs for the rank, and readCard() takes the suit from the first cell
  // of the list.
  static const std::array<std::vector<int>, 11> pips{{
      {},
      {17},
      {12, 22},
      {7, 17, 27},
      {11, 13, 21, 23},
      {6, 8, 17, 26, 28},
      {6, 8, 16, 18, 26, 28},
      {6, 8, 16, 17, 18, 26, 28},
      {6, 8, 12, 16, 18, 22, 26, 28},
      {6, 7, 8, 16, 17, 18, 26, 27, 28},
      {6, 8, 11, 13, 16, 18, 21, 23, 26, 28},
  }};
  static const std::vector<int> ring{6, 7, 8, 11, 13, 16, 18, 21, 23, 26, 27, 28};
  return rank > 10 ? ring : pips[rank];
}

constexpr const char* kRankNames[] = {"?", "A", "2", "3",  "4", "5", "6",
                                      "7", "8", "9", "10", "J", "Q", "K"};

// The letter in a face's corners, and in the middle of a picture (a 10 has two in each corner).
char32_t letterOf(int rank) {
  return static_cast<unsigned char>(kRankNames[rank][0]);
}

// The 35 glyphs of a face, grid cell by grid cell.
std::array<char32_t, 35> faceGrid(const Card& card) {
  std::array<char32_t, 35> grid;
  grid.fill(U' ');
  for (int cell : pipCells(card.rank))
    grid[cell] = card.suit;
  if (card.rank > 10) grid[17] = letterOf(card.rank);
  if (card.rank == 10) {
    grid[0] = grid[33] = U'1';
    grid[1] = grid[34] = U'0';
  } else {
    grid[0] = grid[34] = letterOf(card.rank);
  }
  return grid;
}

bool isSuit(char32_t glyph) {
  return glyph == U'♠' || glyph == U'♥' || glyph == U'♦' || glyph == U'♣';
}

}  // namespace

// The table as fixed-table.txt shows it (each row ended by a '|'), the cells that
// fixed-table-inverse.txt marks with '#' in inverse colours.
ScreenImage fixedTable() {
  static const std::vector<std::string> picture = lines::fixtureRows("fixed-table.txt");
  static const std::vector<std::string> inverse = lines::fixtureRows("fixed-table-inverse.txt");
  ScreenImage table(25, 80, kNormal);
  for (std::size_t row = 0; row < picture.size() && row < inverse.size(); ++row) {
    const std::string& line = picture[row];
    // `at` counts bytes while `column` counts cells: a ♠ takes three bytes but moves one column.
    // The mask has one byte a cell, so `column` indexes it directly. Stopping at 80 columns leaves
    // out the '|' that ends a full row.
    std::size_t at = 0;
    for (std::size_t column = 0; column < 80 && at < line.size(); ++column) {
      const std::size_t length = utf8Length(static_cast<unsigned char>(line[at]));
      const bool inInverse = column < inverse[row].size() && inverse[row][column] == '#';
      table.write(int(row) + 1, int(column) + 1, line.substr(at, length),
                  inInverse ? kInverse : kNormal);
      at += length;
    }
  }
  return table;
}

bool shows(const ScreenImage& shown, const ScreenImage& expected) {
  if (shown.rowCount() < expected.rowCount() || shown.columnCount() < expected.columnCount()) {
    return false;
  }
  for (int row = 1; row <= expected.rowCount(); ++row) {
    for (int column = 1; column <= expected.columnCount(); ++column) {
      const CellLook& a = shown.cell(row, column);
      const CellLook& b = expected.cell(row, column);
      if (a.glyph != b.glyph || colourLetter(a) != colourLetter(b)) return false;
    }
  }
  return true;
}

::testing::AssertionResult sameRows(const ScreenImage& shown, const ScreenImage& expected,
                                    int first, int last) {
  std::string differences;
  for (int row = first; row <= last; ++row) {
    const bool sameText = shown.rowText(row) == expected.rowText(row);
    const bool sameColours = shown.rowColours(row) == expected.rowColours(row);
    if (sameText && sameColours) continue;
    differences += "row " + std::to_string(row) + (sameText ? " (colours)" : " (text)") +
                   "\n  expected: " + expected.rowText(row) + " | " + expected.rowColours(row) +
                   "\n  shown:    " + shown.rowText(row) + " | " + shown.rowColours(row) + "\n";
  }
  if (differences.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << differences << shown.dump();
}

bool isFlashing(const CellLook& look) {
  const int fg = look.shownForeground();
  const bool brightWhite = fg == 15 || (fg == 7 && look.bold);
  return look.blink && brightWhite && look.shownBackground() == 0;
}

std::string rankName(int rank) {
  return kRankNames[rank];
}

std::string describe(const Card& card) {
  return rankName(card.rank) + utf8(card.suit);
}

std::optional<Card> readCard(const ScreenImage& screen, int cardRow, int cardCol) {
  if (cardRow - 1 < 1 || cardRow + 5 > screen.rowCount() || cardCol + 6 > screen.columnCount()) {
    return std::nullopt;
  }
  // Grid rows count upwards and screen rows downwards, hence the subtraction. For a card at (11,
  // 2), cell 0 is row 16, column 4; the middle cell 17 is row 13, column 6; cell 34 is row 10,
  // column 8.
  auto at = [&](int cell) -> const CellLook& {
    return screen.cell(cardRow + 5 - cell / 5, cardCol + 2 + cell % 5);
  };
  Card card{0, U'?'};
  const char32_t corner = at(0).glyph;
  if (corner == U'1' && at(1).glyph == U'0') {
    card.rank = 10;
  } else {
    for (int rank = 1; rank <= 13; ++rank) {
      // A 10 is left out because letterOf(10) is '1': a '1' with no '0' after it must leave the
      // rank at 0 and be refused.
      if (rank != 10 && letterOf(rank) == corner) card.rank = rank;
    }
  }
  if (card.rank == 0) return std::nullopt;
  card.suit = at(pipCells(card.rank).front()).glyph;
  if (!isSuit(card.suit)) return std::nullopt;
  // Only two or three cells have been looked at so far; comparing the whole grid rejects a
  // half-drawn card, pips of different suits or a wrong opposite corner.
  const std::array<char32_t, 35> grid = faceGrid(card);
  for (int cell = 0; cell < 35; ++cell) {
    const CellLook& look = at(cell);
    if (look.glyph != grid[cell] || colourLetter(look) != 'i') return std::nullopt;
  }
  return card;
}

bool cardAt(const ScreenImage& screen, int cardRow, int cardCol) {
  if (cardRow - 1 < 1 || cardRow + 5 > screen.rowCount() || cardCol + 6 > screen.columnCount()) {
    return false;
  }
  for (int row = cardRow - 1; row <= cardRow + 5; ++row) {
    for (int column = cardCol + 2; column <= cardCol + 6; ++column) {
      if (colourLetter(screen.cell(row, column)) != 'i') return false;
    }
  }
  return true;
}

int cardsShown(const ScreenImage& screen, int cardRow) {
  int n = 0;
  // Places are 6 columns apart: n = 0, 1, 2 gives columns 2, 8, 14. The count ends at the first
  // gap, or where cardAt() refuses a place past the right edge: on 80 columns the 13th card, at
  // column 74, is the last that fits.
  while (cardAt(screen, cardRow, 6 * (n + 1) - 4))
    ++n;
  return n;
}

std::vector<Card> readHand(const ScreenImage& screen, int cardRow) {
  std::vector<Card> hand;
  for (int n = 1;; ++n) {
    // A face-down card ends the hand here, though cardsShown() counts it.
    const std::optional<Card> card = readCard(screen, cardRow, 6 * n - 4);
    if (!card) return hand;
    hand.push_back(*card);
  }
}

bool showsCardBack(const ScreenImage& screen) {
  for (int row = 2; row <= 8; ++row) {
    for (int column = 10; column <= 14; ++column) {
      const CellLook& look = screen.cell(row, column);
      if (look.glyph != U'☼' || colourLetter(look) != 'i') return false;
    }
  }
  return true;
}

HandValue valueOf(const std::vector<Card>& cards) {
  int total = 0;
  int softAces = 0;
  for (const Card& card : cards) {
    total += card.points();
    if (card.rank == 1) ++softAces;
  }
  // Aces drop from 11 to 1 one at a time, only while the total is over 21. A, A, 9 goes from 31 to
  // 21 with one ace still at 11, so soft; A, K, 5 goes from 26 to 16, hard.
  for (; total > 21 && softAces > 0; --softAces) {
    total -= 10;
  }
  return {total, softAces > 0};
}

std::optional<Prompt> promptOn(const ScreenImage& screen) {
  if (screen.cursorVisible() && screen.text(kBetRow, 55, 25) == kBetPrompt &&
      screen.text(23, 54, 26) == std::string(26, ' ')) {
    return Prompt{Prompt::bet};
  }
  // A visible cursor with an incomplete bet line is no prompt yet; the two prompts below count
  // only with the cursor hidden.
  if (screen.cursorVisible()) return std::nullopt;
  if (screen.text(9, 15, 11) == "Assurance ?" && cardsShown(screen, 11) >= 2) {
    return Prompt{Prompt::insurance, 9, 25};
  }
  for (int row = 2; row <= 24; ++row) {
    const ScreenImage::Place place = screen.find("JOUEZ", row);
    if (!place.found()) break;
    // The prompt stands level with the card's middle row, one column away from its right edge:
    // JOUEZ at row 13, column 10 belongs to a card at (11, 2), which covers columns 4 to 8.
    if (cardAt(screen, place.row - 2, place.column - 8)) {
      return Prompt{Prompt::jouez, place.row, place.column};
    }
    row = place.row;
  }
  return std::nullopt;
}

}  // namespace blackjack::e2e
