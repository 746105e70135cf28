#pragma once

// The round's steps are named in game/, beside the game they work on.
#include "game/Step.h"  // IWYU pragma: export
