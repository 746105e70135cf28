#pragma once

namespace blackjack {

class Console;

// The half-block frame, the borders, the corners, the separator.
void drawTableFrame(Console& console);
void drawHelpPanel(Console& console);  // the inverse help panel and the MOI / VOUS labels
void clearPlayArea(Console& console);  // blanks rows 2..24, columns 3..52
// "Total" and the hand's total beside its last card, whose place is (cardRow, cardCol).
void showHandTotal(Console& console, int cardRow, int cardCol, int total);

}  // namespace blackjack
