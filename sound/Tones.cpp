#include "sound/Tones.h"

#include <string_view>

#include "game/Game.h"
#include "sound/ToneText.h"

namespace blackjack {

namespace {

// The two tones are marks for the player, so F10 silences them; only the value 1 plays.
void playWhileSoundOn(Game& game, std::string_view text) {
  if (game.state.soundOn != 1) return;
  for (const ToneNote& note : readToneText(text)) {
    game.speaker.playTone(note.hz, note.length(), note.silence());
  }
}

}  // namespace

void playPromptTone(Game& game) {
  playWhileSoundOn(game, "L64T200N70");
}

void playHoleCardTone(Game& game) {
  playWhileSoundOn(game, "L64T200N46");
}

void beep(Game& game) {
  game.speaker.beep();
}

}  // namespace blackjack
