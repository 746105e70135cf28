#pragma once

// A memory of values found that threads share: the keys spread over stripes, each a `FlatMemo`
// with its own lock and its own share of the bytes, so that two threads seldom wait for each
// other. The threads that work out a late pair's refilled packs meet the same packs of the
// dealer, each worked out in microseconds and read a few hundred bytes at a time: a memory of
// its own for each thread would hold the same entries once per thread, and under one budget
// forget them once per thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "odds/FlatMemo.h"

namespace blackjack::odds::detail {

template <class Value>
class SharedMemo {
 public:
  explicit SharedMemo(std::int64_t bytes) {
    for (int i = 0; i < stripes; ++i)
      stripes_.push_back(std::make_unique<Stripe>(bytes / stripes));
  }

  // Calls `use` with the value stored under `key`, under its stripe's lock; false if there is
  // none.
  template <class Use>
  bool read(std::uint64_t key, Use&& use) const {
    Stripe& s = stripeOf(key);
    const std::lock_guard<std::mutex> lock(s.mutex);
    const Value* found = s.memo.find(key);
    if (found) use(*found);
    return found != nullptr;
  }

  void insert(std::uint64_t key, const Value& value) {
    Stripe& s = stripeOf(key);
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.memo.insert(key, value);
  }

 private:
  static constexpr int stripes = 64;
  struct Stripe {
    explicit Stripe(std::int64_t bytes) : budget{bytes}, memo(4, &budget) {}
    std::mutex mutex;
    MemoryBudget budget;
    FlatMemo<Value> memo;
  };
  // The stripe from bits the memo's own slot does not use first.
  Stripe& stripeOf(std::uint64_t key) const {
    return *stripes_[((key * 0xD6E8FEB86659FD93ull) >> 58) % stripes];
  }
  std::vector<std::unique_ptr<Stripe>> stripes_;
};

}  // namespace blackjack::odds::detail
