// Ctrl-Z under a shell with job control: the game stops with the terminal given back to the
// shell as it was, and fg brings the table back exactly as it stood, the game going on where it
// was: in the middle of a typed bet, at the JOUEZ prompt, during a pause.

#include <signal.h>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "PlayArguments.h"
#include "ProcessProbe.h"
#include "ShownTable.h"
#include "WayOut.h"

namespace blackjack::e2e {
namespace {

// The game under `sh -m`: stopped, the shell saves the modes ("during") and waits for a line
// before it brings the game back with fg; at the end the usual status and modes ("after").
// `whileStopped` runs before the shell waits for the line.
std::string jobControlScript(const ScratchFolder& folder, int pauseMilliseconds,
                             const std::string& whileStopped = "") {
  const std::string game = shellCommand(gameBinary(), playArguments(1, pauseMilliseconds));
  return "cd " + shellQuoted(folder.path().string()) + " && stty -g > before; " + game +
         "; echo \"stopped=$?\"; stty -g > during; " + whileStopped +
         "read line; fg; echo \"status=$?\"; stty -g > after";
}

// Ctrl-Z, a look at the shell's terminal, then fg: the table must come back as it was shown.
// Returns the screen as it was stopped and came back.
ScreenImage suspendAndResume(GameSession& game, const ScratchFolder& folder) {
  const ShownTable before(game);
  game.pty().send("\x1a");
  EXPECT_TRUE(game.pty().waitForText("stopped=148"));
  EXPECT_TRUE(tableAboveShellLine(game.screen(), "stopped="));
  game.pty().send("go\r");
  EXPECT_TRUE(before.shownAgain(game));
  EXPECT_TRUE(modesAsBefore(folder, "during"));
  return before.image();
}

void finish(GameSession& game, const ScratchFolder& folder) {
  game.answer("FIN\r");
  ASSERT_EQ(game.pty().waitForExit(), 0);
  EXPECT_EQ(printedStatus(game.screen()), 0);
  EXPECT_TRUE(givenBackAsFound(game.screen(), folder));
}

TEST(Suspension, InTheMiddleOfATypedBetTheTypedPartStays) {
  ScratchFolder folder;
  GameSession game("/bin/sh", {"-m", "-c", jobControlScript(folder, 1)});
  ASSERT_TRUE(game.start());
  game.pty().send("12");
  ASSERT_TRUE(game.pty().waitForTextAt(kBetRow, kBetColumn, "12 "));
  suspendAndResume(game, folder);
  game.answer("3\r");
  ASSERT_TRUE(game.prompt().has_value()) << game.screen().dump();
  EXPECT_NE(game.prompt()->kind, Prompt::bet);
  EXPECT_EQ(game.screen().text(kBetRow, kBetColumn, 4), "123 ") << game.screen().dump();
  game.answer("\r");
  while (game.prompt() && game.prompt()->kind != Prompt::bet)
    game.answer("N");
  finish(game, folder);
}

TEST(Suspension, AtTheJouezPromptTheGameStillWaitsForTheChoice) {
  ScratchFolder folder;
  GameSession game("/bin/sh", {"-m", "-c", jobControlScript(folder, 1)});
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  suspendAndResume(game, folder);
  game.answer("\r");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::bet) << game.screen().dump();
  finish(game, folder);
}

// A refused bet's message stays for one pause; stopped in the middle of it, the message is
// back with the table and the rest of the pause runs before the prompt comes again.
TEST(Suspension, DuringAPauseTheMessageComesBackAndThePauseEnds) {
  ScratchFolder folder;
  GameSession game("/bin/sh", {"-m", "-c", jobControlScript(folder, 2000)});
  ASSERT_TRUE(game.start());
  game.pty().send("600\r");
  ASSERT_TRUE(game.pty().waitForTextAt(23, 55, "Mise maximum : 500 "));
  const ScreenImage stopped = suspendAndResume(game, folder);
  ASSERT_EQ(stopped.text(23, 55, 19), "Mise maximum : 500 ") << "stopped after the pause";
  const auto prompt = game.pty().waitUntil([](const ScreenImage& s) {
    return promptOn(s) == Prompt{Prompt::bet} && s.text(kBetRow, kBetColumn, 3) == "   ";
  });
  ASSERT_TRUE(prompt.has_value()) << game.screen().dump();
  finish(game, folder);
}

// SIGSTOP cannot be caught: the terminal stays as the game had it while it is stopped (the
// shell puts it right itself), and fg still brings the table back and the game on.
TEST(Suspension, AfterAStopItCouldNotCatchFgStillBringsTheTableBack) {
  ScratchFolder folder;
  GameSession game("/bin/sh", {"-m", "-c", jobControlScript(folder, 1, "stty sane; ")});
  ASSERT_TRUE(game.start());
  game.pty().send("12");
  ASSERT_TRUE(game.pty().waitForTextAt(kBetRow, kBetColumn, "12 "));
  const ShownTable before(game);
  const pid_t child = childOf(game.pty().pid());
  ASSERT_GT(child, 0);
  ASSERT_EQ(kill(child, SIGSTOP), 0);
  ASSERT_TRUE(game.pty().waitForText("stopped=147"));
  game.pty().send("go\n");  // a line end the shell reads whatever the modes it finds
  EXPECT_TRUE(before.shownAgain(game));
  game.answer("3\r");
  EXPECT_EQ(game.screen().text(kBetRow, kBetColumn, 4), "123 ") << game.screen().dump();
  game.answer("\r");
  while (game.prompt() && game.prompt()->kind != Prompt::bet)
    game.answer("N");
  finish(game, folder);
}

}  // namespace
}  // namespace blackjack::e2e
