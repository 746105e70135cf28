#pragma once

namespace blackjack {

struct Game;

void drawTableFrame(Game& game);  // the half-block frame, the borders, the corners, the separator
void drawHelpPanel(Game& game);   // the inverse help panel and the MOI / VOUS labels
void clearPlayArea(Game& game);   // blanks rows 2..24, columns 3..52
void showHandTotal(Game& game);   // "Total" and the total of handIndex beside its last card
void pause(Game& game);           // holds a transient message long enough to be read

}  // namespace blackjack
