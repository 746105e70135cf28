#include "history/LineWriter.h"

#include <exception>
#include <utility>

namespace blackjack::history {

LineWriter::LineWriter(Write write, StartThread start)
    : write_(std::move(write)), start_(std::move(start)) {}

LineWriter::~LineWriter() {
  finish();
}

void LineWriter::hand(const SessionLine& line) {
  if (start_) {
    // Only the game's thread hands lines over, and no worker runs yet: nothing to lock.
    const StartThread start = std::exchange(start_, nullptr);
    try {
      worker_ = start([this](std::stop_token stop) { work(stop); });
    } catch (const std::exception&) {
      // No thread to be had (none left, or no memory for one): each line is written here.
    }
  }
  if (!worker_.joinable()) {
    write_(line);
    return;
  }
  {
    const std::lock_guard lock(mutex_);
    waiting_ = line;
  }
  handed_.notify_one();
}

void LineWriter::settle() {
  std::unique_lock lock(mutex_);
  written_.wait(lock, [this] { return !waiting_ && !writing_; });
}

void LineWriter::finish() {
  if (!worker_.joinable()) return;
  worker_.request_stop();
  worker_.join();
}

void LineWriter::work(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A stop still lets the line waiting be written: the game's last round is kept.
    handed_.wait(lock, stop, [this] { return waiting_.has_value(); });
    if (!waiting_) return;
    const SessionLine line = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    lock.unlock();
    try {
      write_(line);
    } catch (...) {
      // A line that could not be written is the writer's own to tell: nothing that escapes
      // it may end the game from this thread.
    }
    lock.lock();
    writing_ = false;
    written_.notify_all();
  }
}

}  // namespace blackjack::history
