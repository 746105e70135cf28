#pragma once

// The round's steps are named in game/, where the watcher that sees them run lives.
#include "game/Step.h"  // IWYU pragma: export
