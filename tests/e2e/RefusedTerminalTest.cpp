// A terminal the game cannot draw on: no terminal type, one that cannot place the cursor, one
// terminfo does not know, or output that goes elsewhere than the terminal. The game says why
// in one line on stderr and leaves with status 1 before it touches the terminal.

#include <gtest/gtest.h>

#include "GameSession.h"
#include "ScratchFolder.h"
#include "WayOut.h"

namespace blackjack::e2e {
namespace {

TEST(RefusedTerminal, OneLineOnStderrStatusOneAndTheTerminalUntouched) {
  struct Case {
    const char* what;
    const char* term;  // nullptr: TERM is not set
    const char* redirection;
  };
  const Case cases[] = {
      {"TERM unset", nullptr, ""},
      {"TERM empty", "", ""},
      {"TERM dumb", "dumb", ""},
      {"TERM unknown to terminfo", "no-such-terminal-type", ""},
      {"output into a pipe", "xterm-256color", " | cat"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SessionOptions options;
    std::erase_if(options.environment,
                  [](const std::string& entry) { return entry.starts_with("TERM="); });
    if (c.term != nullptr) options.environment.push_back(std::string("TERM=") + c.term);
    ScratchFolder folder;
    const std::string command = "{ " + shellCommand(gameBinary(), gameArguments(1)) +
                                " 2> stderr; echo $? > status; }" + c.redirection;
    PtySession shell =
        PtySession::shell("cd " + shellQuoted(folder.path().string()) + " && stty -g > before; " +
                              command + "; stty -g > after",
                          options);
    ASSERT_EQ(shell.waitForExit(), 0);
    EXPECT_EQ(folder.read("status"), "1\n");
    // Nothing written: the screen blank, the cursor shown where it stood.
    const ScreenImage shown = shell.screen();
    EXPECT_EQ(shown, ScreenImage(25, 80, CellLook{})) << shown.dump();
    EXPECT_EQ(shell.terminal().cursor(), std::make_pair(1, 1));
    EXPECT_TRUE(modesAsBefore(folder, "after"));
    EXPECT_TRUE(oneLineFromTheGame(folder.read("stderr")));
  }
}

}  // namespace
}  // namespace blackjack::e2e
