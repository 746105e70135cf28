#pragma once

// The sessions kept between games: `blackjack --history`, and the history a game keeps.

#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "history/SessionRecorder.h"
#include "platform/HistoryFile.h"

namespace blackjack {
struct Game;
namespace coach {
class Coach;
}
}  // namespace blackjack

namespace blackjack::app {

// `blackjack --history`: the sessions as a table and a chart, or their raw lines with --format
// tsv; the exit status.
int printHistory(const Options& options);

// What the game and `--history` alike say when the history has no place, or cannot be read.
std::string historyNoPlaceText();
std::string historyReadErrorText(const platform::HistoryError& error);

// The history a game keeps: the session's line rewritten at the end of every round, and, for
// --continue, the balance the last session ended with.
class GameHistory {
 public:
  explicit GameHistory(const Options& options);

  // Plays the game (as runGame does) from the starting balance, the session's line kept
  // after every round; `coach` follows the rounds and keeps the figures the line is made of.
  // The line is written on a worker of its own; the last one is on disk when this returns or
  // throws.
  void run(Game& game, coach::Coach* coach);
  // What is to be said after the game, on stderr: each line once; empty when all went well.
  std::string afterGame() const;

 private:
  // On the writer's worker; what it finds wrong is read by afterGame, once the worker is done.
  void keep(const history::SessionLine& session);
  void noted(const platform::HistoryError& error);

  bool keeping_;
  bool coached_;
  std::optional<platform::HistoryFile> file_;
  float startBalance_ = 0;
  std::string problem_;       // the first failure to read or to write
  bool outOfMemory_ = false;  // a line lost for want of memory, told once there is again
  std::optional<std::filesystem::path> setAside_;
};

}  // namespace blackjack::app
