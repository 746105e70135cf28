// The ways out of the game, and what they leave: the exit status, the terminal's modes as they
// were, the cursor shown, the colours reset and the table still on the screen above the
// shell's next line.

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {
namespace {

namespace fs = std::filesystem;

// A directory of its own for one test, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (fs::temp_directory_path() / "blackjack-e2e-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }
  std::string read(const char* name) const {
    std::ifstream in(path_ / name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  fs::path path_;
};

std::string quoted(const std::string& text) {
  return "'" + text + "'";
}

std::string gameCommand(int seed) {
  std::string command = quoted(gameBinary());
  for (const std::string& argument : gameArguments(seed))
    command += " " + argument;
  return command;
}

// The game run by a shell on the terminal, between two readings of the terminal's modes; the
// shell survives an interrupt (a key that the terminal turns into SIGINT reaches the whole
// foreground group) and shows the game's status.
std::string modesScript(const fs::path& directory, const std::string& command) {
  return "cd " + quoted(directory.string()) + " && stty -g > before && trap : INT && " + command +
         "; echo \"status=$?\"; stty -g > after";
}

// The game's process: the shell's child.
pid_t childOf(pid_t shell) {
  std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                         "/children");
  pid_t child = -1;
  children >> child;
  return child;
}

const char* const kStatusPrefix = "status=";

// The table has moved up by as many rows as the shell's lines took: its separator and the
// help panel above it are still there, in their colours, and the status line is below them.
::testing::AssertionResult tableAboveStatus(const ScreenImage& shown) {
  const ScreenImage table = fixedTable();
  const ScreenImage::Place separator = shown.find("■══════════════════════════■");
  const ScreenImage::Place status = shown.find(kStatusPrefix);
  if (!separator.found() || !status.found() || status.row <= separator.row) {
    return ::testing::AssertionFailure() << "no table above the status line\n" << shown.dump();
  }
  const int shift = 19 - separator.row;
  for (int row = std::max(2, 1 + shift); row <= 19; ++row) {
    const int at = row - shift;
    if (shown.text(at, 53, 28) != table.text(row, 53, 28) ||
        shown.rowColours(at).substr(52) != table.rowColours(row).substr(52)) {
      return ::testing::AssertionFailure()
             << "the table's row " << row << " is not at row " << at << "\n"
             << shown.dump();
    }
  }
  return ::testing::AssertionSuccess();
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
    ScratchDirectory directory;
    GameSession game("/bin/sh", {"-c", modesScript(directory.path(), gameCommand(1))});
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
    const ScreenImage::Place status = shown.find(kStatusPrefix);
    ASSERT_TRUE(status.found()) << shown.dump();
    EXPECT_EQ(shown.text(status.row, 1, 12), padded(kStatusPrefix + std::to_string(c.status), 12))
        << shown.dump();
    EXPECT_EQ(directory.read("before"), directory.read("after"));
    EXPECT_FALSE(directory.read("before").empty());
    EXPECT_TRUE(shown.cursorVisible());
    for (int column = 1; column <= 10; ++column) {
      CellLook plain;
      plain.glyph = shown.cell(status.row, column).glyph;
      EXPECT_EQ(shown.cell(status.row, column), plain)
          << "the shell's text at column " << column << " has the game's colours\n"
          << shown.dump();
    }
    EXPECT_TRUE(tableAboveStatus(shown));
  }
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
    ScratchDirectory directory;
    auto shell =
        PtySession::shell("cd " + quoted(directory.path().string()) + " && " + gameCommand(1) +
                          " " + c.redirection + " 2> err; echo \"status=$?\"");
    ASSERT_EQ(shell.waitForExit(), 0);
    const ScreenImage shown = shell.screen();
    EXPECT_EQ(shown.text(1, 1, 9), "status=1 ") << "nothing but the shell's line\n" << shown.dump();
    const std::string error = directory.read("err");
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(error.find('\n'), error.size() - 1) << error;
    EXPECT_EQ(directory.read("out"), "");
  }
}

}  // namespace
}  // namespace blackjack::e2e
