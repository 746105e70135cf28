#pragma once

// Work shared out over threads, the caller's own thread among them. A failure on any thread
// (no memory left, a thread the system refuses, the question abandoned) raises `failed`, so
// that the others stop at their next look, and every thread started is joined before the
// first failure goes on to the caller: nothing is left running behind an answer.

#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace blackjack::odds::detail {

template <class Work>
void onThreads(int threads, std::atomic<bool>& failed, Work&& work) {
  std::mutex guard;
  std::exception_ptr first;
  const auto guarded = [&] {
    try {
      work();
    } catch (...) {
      {
        // Noted before the others are told, so that the cause comes first, not their stop.
        std::lock_guard<std::mutex> lock(guard);
        if (!first) first = std::current_exception();
      }
      failed = true;
    }
  };
  std::vector<std::thread> workers;
  const auto joinAll = [&] {
    for (std::thread& w : workers)
      w.join();
  };
  try {
    workers.reserve(threads > 1 ? threads - 1 : 0);
    for (int t = 1; t < threads; ++t)
      workers.emplace_back(guarded);
  } catch (...) {
    failed = true;
    joinAll();
    throw;
  }
  guarded();
  joinAll();
  if (first) std::rethrow_exception(first);
}

}  // namespace blackjack::odds::detail
