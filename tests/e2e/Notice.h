#pragma once

// The notices of a terminal without the room the game wants (too small for the table, or for
// the coach's panel beside it): the notice as a screen, and the ways out of it.

#include <string>
#include <utility>
#include <vector>

#include "PtySession.h"
#include "ScreenImage.h"

namespace blackjack::e2e {

// A terminal of `rows` x `columns` that takes the size the program asks for, or ignores it.
SessionOptions terminalOf(int rows, int columns, bool honoursSizeRequests);

// The notice as a screen: its lines from the top-left corner, each cut at the right edge, as
// many as there are rows, on a cleared screen in the terminal's own colours with the cursor
// hidden.
ScreenImage noticeScreen(int rows, int columns, const std::vector<std::string>& lines);

// The game with `arguments`, run by a shell on a terminal of `options`, left from `notice`
// with each of q, Q and Escape (another key typed before it is dropped): status 0 at once, the
// terminal's modes as the shell had them, the cursor shown, the notice's first line still
// there. The terminal is asked for exactly `sizesAsked` (rows, columns) meanwhile.
void expectEachWayOutOfTheNotice(const std::vector<std::string>& arguments,
                                 const SessionOptions& options, const ScreenImage& notice,
                                 const std::vector<std::pair<int, int>>& sizesAsked);

}  // namespace blackjack::e2e
