#pragma once

// The watcher of the rounds lives in game/, beside the game that holds it.
#include "game/RoundWatcher.h"  // IWYU pragma: export
