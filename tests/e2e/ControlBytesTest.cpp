// Text from outside the game that a message repeats, from the command line, TERM or the name of
// the history's folder, shown on the terminal with its control characters escaped: an escape
// sequence in it would otherwise set the window's title or clear the screen under the message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSession.h"

namespace blackjack::e2e {
namespace {

const std::string kTryHelp = "Try 'blackjack --help' for more information.";

// The rows the terminal shows, blanks at their ends cut, up to the last that is not empty.
std::vector<std::string> rowsShown(const ScreenImage& screen) {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen.rowCount(); ++row) {
    std::string text = screen.rowText(row);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty())
    rows.pop_back();
  return rows;
}

TEST(ControlBytes, AMessageShowsThemEscapedInsteadOfActingOnTheTerminal) {
  struct Case {
    std::vector<std::string> args;
    std::string term;  // empty: the sessions's own
    std::vector<std::string> shown;
    std::string stateHome = "";  // empty: the sessions's own
    int status = 2;
  };
  const Case cases[] = {
      {{"--\x1b]0;x\a"}, "", {"blackjack: unrecognized option '--\\e]0;x\\a'", kTryHelp}},
      {{"--seed", "\x1b[2J"},
       "",
       {"blackjack: --seed needs a whole number, not '\\e[2J'", kTryHelp}},
      {{"--pause-ms=\x1b[H\x1b[2J"},
       "",
       {"blackjack: --pause-ms needs a whole number of milliseconds, not '\\e[H\\e[2J'", kTryHelp}},
      {{"--sound", "\x1b[5m"},
       "",
       {"blackjack: --sound must be auto, bell or off, not '\\e[5m'", kTryHelp}},
      {{"--se\x1b[2J=1"}, "", {"blackjack: unrecognized option '--se\\e[2J'", kTryHelp}},
      {{"-\x1b"}, "", {"blackjack: invalid option -- '\\e'", kTryHelp}},
      {{"\r\n\x1b[2J"}, "", {"blackjack: unexpected argument '\\r\\n\\e[2J'", kTryHelp}},
      {{"--",
        "\xc2\x9b"
        "2J"},
       "",
       {"blackjack: unexpected argument '\\u009b2J'", kTryHelp}},
      {{"--history", "--format", "\x1b[2J"},
       "",
       {"blackjack: --format must be table or tsv, not '\\e[2J'", kTryHelp}},
      {gameArguments(1),
       "\x1b[2J",
       {"blackjack: terminal type '\\e[2J' is not known to terminfo"},
       "",
       1},
      {gameArguments(1),
       "x\x1b]0;x\a",
       {"blackjack: terminal type 'x\\e]0;x\\a' is not known to terminfo"},
       "",
       1},
      // A folder that does not exist holds no history: its name is told, and nothing else.
      {{"--history"},
       "",
       {"No session kept yet in /\\e]0;x\\a/blackjack/history.tsv."},
       "/\x1b]0;x\a",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown.front());
    SessionOptions options;
    if (!c.term.empty()) options.environment.front() = "TERM=" + c.term;
    ASSERT_TRUE(options.environment.front().starts_with("TERM="));
    if (!c.stateHome.empty()) {
      for (std::string& entry : options.environment) {
        if (entry.starts_with("XDG_STATE_HOME=")) entry = "XDG_STATE_HOME=" + c.stateHome;
      }
    }
    // Something on the screen first, for a clearing to take away.
    std::vector<std::string> arguments{"-c", "echo before; exec \"$0\" \"$@\"", gameBinary()};
    arguments.insert(arguments.end(), c.args.begin(), c.args.end());
    PtySession game("/bin/sh", arguments, options);
    EXPECT_EQ(game.waitForExit(), c.status);
    std::vector<std::string> expected{"before"};
    expected.insert(expected.end(), c.shown.begin(), c.shown.end());
    EXPECT_EQ(rowsShown(game.screen()), expected) << game.screen().dump();
  }
}

}  // namespace
}  // namespace blackjack::e2e
