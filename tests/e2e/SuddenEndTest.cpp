// The ways out that the player does not choose: the game's own crash, and the terminal going
// away under it. Either way the terminal that is left is the shell's as it was, and the status
// says what happened.

#include <signal.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "PlayArguments.h"
#include "ProcessProbe.h"
#include "WayOut.h"

namespace blackjack::e2e {
namespace {

// The game at a prompt, under a shell that saves the terminal's modes around it.
struct ShellGame {
  explicit ShellGame(const ScratchFolder& folder, const std::string& redirection = "",
                     const std::vector<std::string>& arguments = gameArguments(1))
      : game("/bin/sh",
             {"-c", aroundGame(folder, shellCommand(gameBinary(), arguments) + redirection)}) {}
  GameSession game;
};

// A crash signal, at the bet prompt with a bet half typed or at the JOUEZ prompt (in the
// flashing colours): the handler gives the terminal back with what it prepared, then the
// signal kills the game as it would have without a handler.
TEST(SuddenEnd, ACrashGivesTheTerminalBackAndDiesOfItsSignal) {
  struct Case {
    int signal;
    bool atJouez;
  };
  const Case cases[] = {{SIGSEGV, false}, {SIGSEGV, true}, {SIGBUS, false},
                        {SIGFPE, true},   {SIGILL, false}, {SIGABRT, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(strsignal(c.signal)) + (c.atJouez ? " at JOUEZ" : " in the bet"));
    ScratchFolder folder;
    ShellGame shell(folder);
    GameSession& game = shell.game;
    ASSERT_TRUE(game.start());
    if (c.atJouez) {
      game.bet("10");
      ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
    } else {
      game.pty().send("12");
      ASSERT_TRUE(game.pty().waitForTextAt(kBetRow, kBetColumn, "12"));
    }
    const pid_t child = childOf(game.pty().pid());
    ASSERT_GT(child, 0);
    ASSERT_EQ(kill(child, c.signal), 0);
    ASSERT_EQ(game.pty().waitForExit(), 0);
    const ScreenImage shown = game.screen();
    EXPECT_EQ(printedStatus(shown), 128 + c.signal) << shown.dump();
    EXPECT_TRUE(givenBackAsFound(shown, folder));
  }
}

// Every other signal whose default action ends the process, sent by someone else or by a
// limit the game ran into, in a pause (a refused bet's message held by a long pause) or at the
// JOUEZ prompt: the game leaves as by SIGTERM, the terminal given back, and the signal then
// ends it as it would have without a handler (SIGTRAP and SIGSYS as a crash).
TEST(SuddenEnd, EverySignalThatWouldEndTheGameGivesTheTerminalBackFirst) {
  const int signals[] = {SIGPIPE,   SIGUSR1, SIGUSR2,   SIGALRM,  SIGTRAP,
                         SIGSYS,    SIGXCPU, SIGVTALRM, SIGPROF,  SIGXFSZ,
                         SIGSTKFLT, SIGPWR,  SIGIO,     SIGRTMIN, SIGRTMAX};
  for (int signal : signals) {
    for (bool atJouez : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(signal)) + (atJouez ? " at JOUEZ" : " in a pause"));
      ScratchFolder folder;
      ShellGame shell(folder, "", playArguments(1, atJouez ? 1 : 60'000));
      GameSession& game = shell.game;
      ASSERT_TRUE(game.start());
      if (atJouez) {
        game.bet("10");
        ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
      } else {
        game.pty().send("0.5\r");
        ASSERT_TRUE(game.pty().waitForTextAt(23, 58, "Moins cher"));
      }
      const pid_t child = childOf(game.pty().pid());
      ASSERT_GT(child, 0);
      ASSERT_EQ(kill(child, signal), 0);
      ASSERT_EQ(game.pty().waitForExit(), 0);
      const ScreenImage shown = game.screen();
      EXPECT_EQ(printedStatus(shown), 128 + signal) << shown.dump();
      EXPECT_TRUE(givenBackAsFound(shown, folder));
    }
  }
}

// A terminal that goes away leaves the game nobody to play with. Where a shell holds the
// terminal and shrugs off the hang-up signal, the game gets no signal and only finds its
// input ended: it leaves at once with one line on stderr and status 1, instead of waiting for
// keys that cannot come.
TEST(SuddenEnd, AClosedTerminalUnderAShellEndsTheInput) {
  struct Case {
    const char* what;
    bool atJouez;
  };
  for (const Case& c : {Case{"in the bet", false}, Case{"at JOUEZ", true}}) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    const std::string script = "cd " + shellQuoted(folder.path().string()) + " && trap '' HUP && " +
                               shellCommand(gameBinary(), gameArguments(1)) +
                               " 2> stderr; echo $? > status";
    GameSession game("/bin/sh", {"-c", script});
    ASSERT_TRUE(game.start());
    if (c.atJouez) {
      game.bet("10");
      ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
    }
    game.pty().hangUp();
    ASSERT_EQ(game.pty().waitForExit(), 0);
    EXPECT_EQ(folder.read("status"), "1\n");
    EXPECT_TRUE(oneLineFromTheGame(folder.read("stderr")));
  }
}

}  // namespace
}  // namespace blackjack::e2e
