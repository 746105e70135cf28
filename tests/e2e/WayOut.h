#pragma once

// The game run by /bin/sh between two readings of the terminal's modes, and the check that a
// way out of the game leaves the terminal as the shell had it: the same modes, the cursor
// shown, the shell's text in the terminal's own colours, and the table still on the screen
// above the shell's next line.

#include <string>

#include <gtest/gtest.h>

#include "ScratchFolder.h"
#include "ScreenImage.h"

namespace blackjack::e2e {

// A script that saves the modes in `folder` ("before"), runs `command` (no core file), prints
// "status=N" with its status and saves the modes again ("after"). The shell survives the
// signals a key sends to the whole foreground group.
std::string aroundGame(const ScratchFolder& folder, const std::string& command);

// The game's status as the script printed it; -1 when it did not.
int printedStatus(const ScreenImage& shown);

// The modes saved in `folder` under `name` are those of before the game.
::testing::AssertionResult modesAsBefore(const ScratchFolder& folder, const std::string& name);
// The cursor is shown, the shell's line that starts with `prefix` is in the terminal's own
// colours, and the table (its right panel, the separator and the bottom frame) stands above it.
::testing::AssertionResult tableAboveShellLine(const ScreenImage& shown, const std::string& prefix);
// `text` is one line that the game wrote, "blackjack: " and why it ended.
::testing::AssertionResult oneLineFromTheGame(const std::string& text);
// Both, after the game: the modes saved "after", the table above the status line.
::testing::AssertionResult givenBackAsFound(const ScreenImage& shown, const ScratchFolder& folder);

}  // namespace blackjack::e2e
