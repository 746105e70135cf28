#pragma once

#include "display/Console.h"

namespace blackjack {

// Where things stand on the fixed 80 x 25 table, and its three colour pairs. Every place the
// table shows something at is named here once; a text's own column stays with the text.

// The play area on the left, the divider, and the help panel on the right.
inline constexpr int playCol = 3;  // the play area: columns 3..52
inline constexpr int playWidth = 50;
inline constexpr int dividerCol = 53;
inline constexpr int panelCol = 54;  // the panel, and the balance line and bet prompt under it
inline constexpr int panelWidth = 26;
inline constexpr int separatorRow = 19;  // the double line between the panel and the bet rows

// The round's messages, the remarks and the insurance question.
inline constexpr int messageRow = 9;
// Under the panel: the balance line, the bet prompt and a refused bet's message.
inline constexpr int balanceRow = 21;
inline constexpr int betRow = 22;
inline constexpr int betCol = 62;  // where the bet is typed
inline constexpr int betMessageRow = 23;

// Card places: the top row of each hand's cards and the left column of a hand's n-th card.
// A face covers the 7 rows from one above its top row and the 5 columns from 2 right of it.
inline constexpr int dealerCardRow = 3;
inline constexpr int mainHandRow = 11;
inline constexpr int secondHandRow = 19;
constexpr int cardColOf(int count) {
  return 6 * count - 4;
}
inline constexpr int holeCardCol = cardColOf(2);  // the dealer's face-down card
// Beside a hand's last card: "Total" on its top row, the total 3 rows down, the prompt between.
inline constexpr int totalOffsetCol = 7;
inline constexpr int totalOffsetRow = 3;
inline constexpr int promptOffsetRow = 2;
inline constexpr int promptOffsetCol = 8;
// The dealer's total, once the dealer has played, stands lower beside its last card.
inline constexpr int dealerTotalRow = 5;
inline constexpr int dealerTotalNumberRow = 7;

// The three colour pairs of the table: every change of colours goes back to the normal pair.
inline constexpr ColorPair normalColors{7, 0};   // light grey on black
inline constexpr ColorPair inverseColors{0, 7};  // the panel, the card faces and the back
inline constexpr ColorPair promptColors{31, 0};  // blinking bright white: "JOUEZ", the "?"

}  // namespace blackjack
