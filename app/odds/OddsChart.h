#pragma once

// The chart of best choices as text: one row per hard total, soft total and pair, one column
// per up card, each cell the initial of its choice, coloured when the output is a terminal.

#include <string>

#include "odds/Study.h"

namespace blackjack::app {

std::string chartText(const odds::Study& study, bool colour);

}  // namespace blackjack::app
