#include "display/Table.h"

#include "game/Game.h"

namespace blackjack {

void drawTableFrame(Game&) {}
void drawHelpPanel(Game&) {}
void clearPlayArea(Game&) {}
void showHandTotal(Game&) {}
void pause(Game& game) {
  game.keyboard.pause(game.pauseLength);
}

}  // namespace blackjack
