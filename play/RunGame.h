#pragma once

// play/, the top of the core: the round's steps, the step loop that runs them, dealing.

#include "game/Step.h"

namespace blackjack {

struct Game;

// The program's game: start-up, then rounds until "FIN" or "fin" is typed at the bet prompt.
void runGame(Game& game);

// Start-up alone: the console, the F10 toggle, the seed, the empty table, the welcome line and
// the deck.
void startUp(Game& game);
// One step of the round's machine: its work on the game, then the step that follows.
Step runStep(Game& game, Step step);
// Runs the machine from `from` until it comes to `stop` (not run) or to the end of the game,
// honouring a pending F10 between every two steps; returns the step it stopped at.
Step runUntil(Game& game, Step from, Step stop);

}  // namespace blackjack
