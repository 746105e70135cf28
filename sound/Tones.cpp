#include "sound/Tones.h"

#include "game/Game.h"

namespace blackjack {

void playPromptTone(Game&) {}
void playHoleCardTone(Game&) {}
void beep(Game& game) {
  game.speaker.beep();
}

}  // namespace blackjack
