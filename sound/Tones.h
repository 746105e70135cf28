#pragma once

namespace blackjack {

struct Game;

void playPromptTone(Game& game);    // "L64T200N70" while soundOn is 1
void playHoleCardTone(Game& game);  // "L64T200N46" while soundOn is 1
void beep(Game& game);              // 800 Hz for 0.22 s, whatever soundOn says

}  // namespace blackjack
