#pragma once

// Reading the game's screen as a player does: the fixed table, the prompts that wait for an
// answer, the card faces and what they add up to.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ScreenImage.h"

namespace blackjack::e2e {

inline constexpr CellLook kNormal{U' ', 7, 0, false, false, false};
inline constexpr CellLook kInverse{U' ', 0, 7, false, false, false};

// The table as the game draws it at start-up, before anything is dealt: frame, help panel and
// side labels, in their colours.
ScreenImage fixedTable();

// Whether every cell of `expected` is shown (from the top-left corner), glyph and colours.
bool shows(const ScreenImage& shown, const ScreenImage& expected);
// Compares rows `first`..`last` glyph by glyph and colour by colour; a failure lists each row
// that differs, as expected and as shown.
::testing::AssertionResult sameRows(const ScreenImage& shown, const ScreenImage& expected,
                                    int first, int last);

// The bet prompt's line at row 22, column 55, with the cursor shown for typing.
inline const std::string kBetPrompt = "Mise          F          ";
// Where the typed bet is echoed.
inline constexpr int kBetRow = 22;
inline constexpr int kBetColumn = 62;

// Blinking bright white on black (bold light grey where bright is shown as bold).
bool isFlashing(const CellLook& look);

struct Card {
  int rank;       // 1 ace .. 13 king
  char32_t suit;  // ♠ ♥ ♦ ♣
  int points() const { return rank == 1 ? 11 : rank > 10 ? 10 : rank; }
  friend bool operator==(const Card&, const Card&) = default;
};
// The rank as a card's corner shows it and the odds tool takes it: A, 2..10, J, Q, K.
std::string rankName(int rank);
std::string describe(const Card& card);

// The face of the card placed at (cardRow, cardCol), the game's card position: its 7 x 5
// cells in rows cardRow - 1 .. cardRow + 5, columns cardCol + 2 .. cardCol + 6. Nothing unless
// every cell is exactly that of a card face, in inverse colours.
std::optional<Card> readCard(const ScreenImage& screen, int cardRow, int cardCol);
// Whether a card (face or back) covers the place of (cardRow, cardCol): 35 inverse cells.
bool cardAt(const ScreenImage& screen, int cardRow, int cardCol);
// How many cards a hand shows from its first place on.
int cardsShown(const ScreenImage& screen, int cardRow);
// The faces of a hand's cards from its first place on, as far as they read as faces.
std::vector<Card> readHand(const ScreenImage& screen, int cardRow);
// The back of the dealer's face-down card: ☼ in rows 2..8, columns 10..14, inverse.
bool showsCardBack(const ScreenImage& screen);
// A hand's total, each ace counting 11 unless that takes the hand over 21; soft while an ace
// still counts 11.
struct HandValue {
  int total;
  bool soft;
};
HandValue valueOf(const std::vector<Card>& cards);
inline int handTotal(const std::vector<Card>& cards) {
  return valueOf(cards).total;
}

// What waits for the player.
struct Prompt {
  enum Kind { bet, insurance, jouez } kind;
  int row = 0;  // of the JOUEZ prompt
  int column = 0;
  friend bool operator==(const Prompt&, const Prompt&) = default;
};
// The prompt on the screen, once it is whole: the bet line with the cursor shown and the
// message line below blank; the insurance question with the player's two cards; the JOUEZ
// prompt with the card it stands beside. (Whether the faces are right is for the tests to
// say: a prompt is recognised whatever the cards show.)
std::optional<Prompt> promptOn(const ScreenImage& screen);

}  // namespace blackjack::e2e
