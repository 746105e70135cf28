#pragma once

// A memory of values found, keyed by a 64-bit code of the state: open addressing with linear
// probing in one flat array, which a recursion of hundreds of thousands of states looks up
// several times faster than a node-based map. Each key sits beside its value, so that a
// look-up into a table larger than the caches misses it once. References stay valid only
// until the next insertion.
//
// The memories of one question share a budget of bytes: a memory that would grow past it
// stays at its size and forgets an older entry for each new one, which costs work done again,
// never a value (each is found the same way every time).

#include <cstdint>
#include <vector>

namespace blackjack::odds::detail {

struct MemoryBudget {
  std::int64_t left = 0;
};

template <class Value>
class FlatMemo {
 public:
  explicit FlatMemo(int bits = 12, MemoryBudget* budget = nullptr) : budget_(budget) {
    resize(bits);
  }
  ~FlatMemo() { charge(-bytes(slots_.size())); }
  FlatMemo(const FlatMemo&) = delete;
  FlatMemo& operator=(const FlatMemo&) = delete;

  // The value stored under `key`, or nullptr.
  const Value* find(std::uint64_t key) const {
    std::size_t i = slot(key);
    for (std::size_t probes = 0; !full_ || probes < window; ++probes, i = (i + 1) & mask_) {
      if (slots_[i].key == key) return &slots_[i].value;
      if (slots_[i].key == empty) return nullptr;
    }
    return nullptr;
  }

  void insert(std::uint64_t key, const Value& value) {
    // Grown at three quarters full: linear probing stays short, the table small.
    if (4 * (count_ + 1) > 3 * slots_.size()) {
      // Growing holds the old table and one twice its size at once.
      if (!budget_ || budget_->left >= 2 * bytes(slots_.size())) {
        grow();
      } else {
        // Full for good: from then on a key is looked for only in the few slots from the one
        // it hashes to, and takes the first of them empty, or else that first slot from
        // whatever key held it, which is forgotten. No slot is emptied, so the runs of probes
        // stay unbroken; every value found is kept, at least until another takes its slot.
        full_ = true;
        std::size_t at = slot(key);
        for (std::size_t probes = 0, i = at; probes < window; ++probes, i = (i + 1) & mask_) {
          if (slots_[i].key == key || slots_[i].key == empty) {
            at = i;
            break;
          }
        }
        if (slots_[at].key == empty) ++count_;
        slots_[at] = Slot{key, value};
        return;
      }
    }
    std::size_t i = slot(key);
    while (slots_[i].key != empty && slots_[i].key != key)
      i = (i + 1) & mask_;
    if (slots_[i].key == empty) ++count_;
    slots_[i] = Slot{key, value};
  }

  std::size_t size() const { return count_; }
  // Forgets everything, keeping its size.
  void clear() { resize(bits_); }

 private:
  static constexpr std::uint64_t empty = ~std::uint64_t{0};
  static constexpr std::size_t window = 8;

  std::size_t slot(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  static std::int64_t bytes(std::size_t slots) {
    return static_cast<std::int64_t>(slots * sizeof(Slot));
  }
  void charge(std::int64_t more) {
    if (budget_) budget_->left -= more;
  }
  void resize(int bits) {
    charge(bytes(std::size_t{1} << bits) - bytes(slots_.size()));
    slots_.assign(std::size_t{1} << bits, Slot{empty, Value{}});
    mask_ = (std::size_t{1} << bits) - 1;
    shift_ = 64 - bits;
    bits_ = bits;
    count_ = 0;
    full_ = false;
  }
  // The larger table is made before the old one is let go: where there is no memory for it,
  // the memory stays whole as it was (other threads may be reading a shared one), and only
  // the insertion fails.
  void grow() {
    std::vector<Slot> slots(std::size_t{1} << (bits_ + 1), Slot{empty, Value{}});
    slots.swap(slots_);
    charge(bytes(slots_.size()));
    mask_ = slots_.size() - 1;
    shift_ = 64 - (bits_ + 1);
    bits_ += 1;
    count_ = 0;
    full_ = false;
    for (const Slot& s : slots)
      if (s.key != empty) insert(s.key, s.value);
    charge(-bytes(slots.size()));
  }

  struct Slot {
    std::uint64_t key;
    Value value;
  };
  MemoryBudget* budget_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  int bits_ = 0;
  std::size_t count_ = 0;
  bool full_ = false;  // past the budget: a fixed table that forgets
};

}  // namespace blackjack::odds::detail
