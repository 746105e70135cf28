// The memory of values found under a budget: past it the memory stops growing and forgets, but
// whatever it still answers is what was stored under that key, and its bytes are given back.

#include <gtest/gtest.h>

#include <cstdint>
#include <new>

#include "odds/FlatMemo.h"

namespace blackjack::odds::detail {
namespace {

double valueOf(std::uint64_t key) {
  return double(key) * 0.5 + 1;
}

TEST(FlatMemo, PastItsBudgetItForgetsButNeverAnswersWrong) {
  for (std::int64_t budget : {std::int64_t{0}, std::int64_t{4096}, std::int64_t{1} << 20}) {
    MemoryBudget left{budget};
    {
      FlatMemo<double> memo(4, &left);
      for (std::uint64_t key = 0; key < 100000; ++key)
        memo.insert(key * 7919, valueOf(key * 7919));
      EXPECT_GE(left.left, -std::int64_t(16 * 16)) << "only its first table may overdraw";
      EXPECT_LT(memo.size(), 100000u) << budget;
      std::size_t found = 0;
      for (std::uint64_t key = 0; key < 100000; ++key) {
        if (const double* v = memo.find(key * 7919)) {
          ++found;
          ASSERT_EQ(*v, valueOf(key * 7919)) << key;
        }
      }
      EXPECT_GT(found, 0u);
    }
    EXPECT_EQ(left.left, budget) << "every byte given back";
  }
}

// A value whose copies fail while `refused` holds, as a table's filling does with no memory
// left for it.
struct Fragile {
  static inline bool refused = false;
  double value = 0;
  Fragile() = default;
  explicit Fragile(double v) : value(v) {}
  Fragile(const Fragile& other) : value(other.value) {
    if (refused) throw std::bad_alloc();
  }
  Fragile& operator=(const Fragile&) = default;
};

// A memory the threads of a question share is still read by the others after one of them ran
// out of memory growing it: the failed growth leaves it whole.
TEST(FlatMemo, AGrowthWithNoMemoryLeftLeavesItWhole) {
  FlatMemo<Fragile> memo(4);  // 16 slots, grown at the thirteenth key
  for (std::uint64_t key = 1; key <= 12; ++key)
    memo.insert(key * 7919, Fragile(valueOf(key)));
  Fragile::refused = true;
  EXPECT_THROW(memo.insert(13 * 7919, Fragile(valueOf(13))), std::bad_alloc);
  Fragile::refused = false;
  for (std::uint64_t key = 1; key <= 12; ++key) {
    const Fragile* v = memo.find(key * 7919);
    ASSERT_NE(v, nullptr) << key;
    EXPECT_EQ(v->value, valueOf(key));
  }
  memo.insert(13 * 7919, Fragile(valueOf(13)));
  ASSERT_NE(memo.find(13 * 7919), nullptr);
  EXPECT_EQ(memo.size(), 13u);
}

TEST(FlatMemo, WithinItsBudgetItKeepsEverything) {
  MemoryBudget left{std::int64_t{64} << 20};
  FlatMemo<double> memo(4, &left);
  for (std::uint64_t key = 0; key < 50000; ++key)
    memo.insert(key, valueOf(key));
  EXPECT_EQ(memo.size(), 50000u);
  for (std::uint64_t key = 0; key < 50000; ++key)
    ASSERT_EQ(*memo.find(key), valueOf(key));
}

}  // namespace
}  // namespace blackjack::odds::detail
