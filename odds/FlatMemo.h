#pragma once

// A memory of values found, keyed by a 64-bit code of the state: open addressing with linear
// probing in one flat array, which a recursion of hundreds of thousands of states looks up
// several times faster than a node-based map. References stay valid only until the next
// insertion.

#include <cstdint>
#include <vector>

namespace blackjack::odds::detail {

template <class Value>
class FlatMemo {
 public:
  explicit FlatMemo(int bits = 12) { resize(bits); }

  // The value stored under `key`, or nullptr.
  const Value* find(std::uint64_t key) const {
    for (std::size_t i = slot(key);; i = (i + 1) & mask_) {
      if (keys_[i] == key) return &values_[i];
      if (keys_[i] == empty) return nullptr;
    }
  }

  void insert(std::uint64_t key, const Value& value) {
    // Grown at three quarters full: linear probing stays short, the table small.
    if (4 * (count_ + 1) > 3 * keys_.size()) grow();
    std::size_t i = slot(key);
    while (keys_[i] != empty && keys_[i] != key)
      i = (i + 1) & mask_;
    if (keys_[i] == empty) ++count_;
    keys_[i] = key;
    values_[i] = value;
  }

  std::size_t size() const { return count_; }

 private:
  static constexpr std::uint64_t empty = ~std::uint64_t{0};

  std::size_t slot(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void resize(int bits) {
    keys_.assign(std::size_t{1} << bits, empty);
    values_.assign(std::size_t{1} << bits, Value{});
    mask_ = (std::size_t{1} << bits) - 1;
    shift_ = 64 - bits;
    bits_ = bits;
    count_ = 0;
  }
  void grow() {
    std::vector<std::uint64_t> keys = std::move(keys_);
    std::vector<Value> values = std::move(values_);
    resize(bits_ + 1);
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != empty) insert(keys[i], values[i]);
  }

  std::vector<std::uint64_t> keys_;
  std::vector<Value> values_;
  std::size_t mask_ = 0;
  int shift_ = 0;
  int bits_ = 0;
  std::size_t count_ = 0;
};

}  // namespace blackjack::odds::detail
