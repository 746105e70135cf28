#pragma once

namespace blackjack {

class Speaker;

// The two tones are marks for the player: they play only while soundOn is 1 (F10 flips it).
void playPromptTone(Speaker& speaker, int soundOn);    // "L64T200N70"
void playHoleCardTone(Speaker& speaker, int soundOn);  // "L64T200N46"
void beep(Speaker& speaker);                           // 800 Hz for 0.22 s, whatever soundOn says

}  // namespace blackjack
