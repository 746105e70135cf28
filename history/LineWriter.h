#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "history/SessionLine.h"

namespace blackjack::history {

// Writes the session's line away from the game's thread, so that the next screen never waits
// for the disk. Only the newest line matters: one handed over while another is being written
// replaces any still waiting, and the worker writes it as soon as the write before is done.
class LineWriter {
 public:
  using Write = std::function<void(const SessionLine&)>;
  // The program's blocks every signal in the worker, so that signals reach the game's thread.
  using StartThread = std::function<std::jthread(std::function<void(std::stop_token)>)>;

  // `write` runs on the worker and tells its own failures; whatever escapes it all the same
  // costs that line alone. The worker is started as the first line is
  // handed over, not before: a game shows its table without waiting for a thread, and one
  // left before its first round's end never starts one. Without a worker (none could be
  // started) each line is written on the spot, as it is handed over.
  LineWriter(Write write, StartThread start);
  // The line still waiting is written before this returns.
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  void hand(const SessionLine& line);
  // Waits until every line handed over is written. Called as the next round begins, so that a
  // game killed then loses only the round in play; the write has had the whole bet prompt to
  // finish, and is nearly always done.
  void settle();
  // Writes the line still waiting and ends the worker; after it, what `write` left behind may
  // be read on the caller's thread.
  void finish();

 private:
  void work(const std::stop_token& stop);

  Write write_;
  StartThread start_;  // emptied once it has been tried
  std::mutex mutex_;
  std::condition_variable_any handed_;
  std::optional<SessionLine> waiting_;
  bool writing_ = false;
  std::condition_variable written_;
  std::jthread worker_;
};

}  // namespace blackjack::history
