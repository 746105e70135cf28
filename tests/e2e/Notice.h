#pragma once

// The notice of a terminal too small for the table, as a screen: its lines from the top-left
// corner, each cut at the right edge, as many as there are rows, on a cleared screen in the
// terminal's own colours with the cursor hidden.

#include <string>
#include <vector>

#include "ScreenImage.h"

namespace blackjack::e2e {

ScreenImage noticeScreen(int rows, int columns, const std::vector<std::string>& lines);

}  // namespace blackjack::e2e
