#include "sound/Tones.h"

#include <string_view>

#include "sound/Speaker.h"
#include "sound/ToneText.h"

namespace blackjack {

namespace {

// The two tones are marks for the player, so F10 silences them; only the value 1 plays.
void playWhileSoundOn(Speaker& speaker, int soundOn, std::string_view text) {
  if (soundOn != 1) return;
  for (const ToneNote& note : readToneText(text)) {
    speaker.playTone(note.hz, note.length(), note.silence());
  }
}

}  // namespace

void playPromptTone(Speaker& speaker, int soundOn) {
  playWhileSoundOn(speaker, soundOn, "L64T200N70");
}

void playHoleCardTone(Speaker& speaker, int soundOn) {
  playWhileSoundOn(speaker, soundOn, "L64T200N46");
}

void beep(Speaker& speaker) {
  speaker.beep();
}

}  // namespace blackjack
