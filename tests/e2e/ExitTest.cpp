// The ways out of the game, and what they leave: the exit status, the terminal's modes as they
// were, the cursor shown, the colours reset and the table still on the screen above the
// shell's next line.

#include <signal.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "ProcessProbe.h"
#include "ScratchFolder.h"
#include "WayOut.h"

namespace blackjack::e2e {
namespace {

std::string gameCommand(int seed) {
  return shellCommand(gameBinary(), gameArguments(seed));
}

TEST(Exit, EveryWayOutGivesTheTerminalBackAsItWas) {
  struct Case {
    const char* what;
    bool atJouez;      // else at the bet prompt
    const char* keys;  // typed there
    int signal;        // or sent there to the game
    int status;
  };
  const Case cases[] = {
      {"FIN at the bet prompt", false, "FIN\r", 0, 0},
      {"fin at the bet prompt", false, "fin\r", 0, 0},
      {"Ctrl-C at the bet prompt", false, "\x03", 0, 130},
      {"Ctrl-C at the JOUEZ prompt", true, "\x03", 0, 130},
      {"SIGTERM at the JOUEZ prompt", true, "", SIGTERM, 143},
      {"SIGHUP at the bet prompt", false, "", SIGHUP, 129},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    GameSession game("/bin/sh", {"-c", aroundGame(folder, gameCommand(1))});
    ASSERT_TRUE(game.start());
    if (c.atJouez) {
      game.bet("10");
      ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
    }
    game.pty().send(c.keys);
    if (c.signal != 0) {
      const pid_t child = childOf(game.pty().pid());
      ASSERT_GT(child, 0);
      ASSERT_EQ(kill(child, c.signal), 0);
    }
    ASSERT_EQ(game.pty().waitForExit(), 0);
    const ScreenImage shown = game.screen();
    EXPECT_EQ(printedStatus(shown), c.status) << shown.dump();
    EXPECT_TRUE(givenBackAsFound(shown, folder));
  }
}

// Ctrl-C, and Ctrl-C again, while the terminal is slow to take the game's output: here the
// emulator reads nothing for a while, so that the game's redraws (one for each resize signal)
// fill the terminal's buffers and the game waits to write. No key throws away what is on its
// way, so the bytes that give the terminal back arrive, and the game ends once, with the
// first key's status.
TEST(Exit, CtrlCAgainWhileTheGameLeavesLosesNothing) {
  ScratchFolder folder;
  GameSession game("/bin/sh", {"-c", aroundGame(folder, gameCommand(1))});
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  const pid_t child = childOf(game.pty().pid());
  ASSERT_GT(child, 0);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(kill(child, SIGWINCH), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  game.pty().send("\x03");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  game.pty().send("\x03");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_EQ(game.pty().waitForExit(), 0);
  const ScreenImage shown = game.screen();
  EXPECT_EQ(printedStatus(shown), 130) << shown.dump();
  EXPECT_TRUE(givenBackAsFound(shown, folder));
}

// bash goes on with a loop after a child that exited, even with status 130, and stops it only
// when the child died of the signal: Ctrl-C in the first game ends the loop, as for any program.
TEST(Exit, CtrlCEndsAShellLoopOfGames) {
  GameSession game("/bin/bash",
                   {"-c", "for i in 1 2; do " + gameCommand(1) + "; done; echo went on"});
  ASSERT_TRUE(game.start());
  game.pty().send("\x03");
  EXPECT_EQ(game.pty().waitForExit(), 130) << game.screen().dump();
  EXPECT_FALSE(game.screen().contains("went on"));
}

TEST(Exit, ClosingTheTerminalEndsTheGameAsAHangUp) {
  GameSession game(1);
  ASSERT_TRUE(game.start());
  game.pty().hangUp();
  EXPECT_EQ(game.pty().waitForExit(), 129);
}

TEST(Exit, AGameWithoutATerminalRefusesWithOneLine) {
  struct Case {
    const char* what;
    const char* redirection;
  };
  const Case cases[] = {
      {"input from /dev/null", "< /dev/null"},
      {"output to a file", "> out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    auto shell =
        PtySession::shell("cd " + shellQuoted(folder.path().string()) + " && " + gameCommand(1) +
                          " " + c.redirection + " 2> err; echo \"status=$?\"");
    ASSERT_EQ(shell.waitForExit(), 0);
    const ScreenImage shown = shell.screen();
    EXPECT_EQ(shown.text(1, 1, 9), "status=1 ") << "nothing but the shell's line\n" << shown.dump();
    EXPECT_TRUE(oneLineFromTheGame(folder.read("err")));
    EXPECT_EQ(folder.read("out"), "");
  }
}

}  // namespace
}  // namespace blackjack::e2e
