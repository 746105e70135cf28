// The dealer's table against the dealer drawing card by card: the table serves only packs too
// large for the enumeration's small packs, so it is checked here on its own, for every up
// card, on packs from full to some twenty cards, with the hole spread as at the prompt and as
// after a reshuffle (weights that are not 0 or 1).

#include <gtest/gtest.h>

#include <random>

#include "odds/DealerTable.h"

namespace blackjack::odds::detail {
namespace {

// The dealer's outcomes from `pack` after the hand `dealer`, every draw followed.
Outcomes drawing(const Pack& pack, Hand dealer) {
  Outcomes sum{};
  for (int k = 1; k <= 10; ++k) {
    if (pack.n[k] == 0) continue;
    const double chance = double(pack.n[k]) / pack.size;
    const Hand next = dealer.plus(k);
    const int total = next.total();
    if (total > 17 || (total == 17 && !next.soft())) {
      sum[total > 21 ? 5 : total - 17] += chance;
      continue;
    }
    const Outcomes after = drawing(pack.without(k), next);
    for (int o = 0; o < 6; ++o)
      sum[o] += chance * after[o];
  }
  return sum;
}

// The same with the hole first, spread by the weights.
Outcomes drawingWithHole(const Pack& unseen, int up, const std::array<double, 11>& weight) {
  double spread = 0;
  for (int k = 1; k <= 10; ++k)
    spread += weight[k] * unseen.n[k];
  Outcomes sum{};
  for (int h = 1; h <= 10; ++h) {
    const double chance = weight[h] * unseen.n[h] / spread;
    if (chance == 0) continue;
    const Hand dealer = Hand{}.plus(up).plus(h);
    const int total = dealer.total();
    if (total > 17 || (total == 17 && !dealer.soft())) {
      sum[total > 21 ? 5 : total - 17] += chance;
      continue;
    }
    const Outcomes after = drawing(unseen.without(h), dealer);
    for (int o = 0; o < 6; ++o)
      sum[o] += chance * after[o];
  }
  return sum;
}

TEST(DealerTableTest, GivesTheOutcomesOfDrawingCardByCardForEveryUpCard) {
  std::mt19937 random(15);
  for (int up = 1; up <= 10; ++up) {
    const DealerTable& table = DealerTable::of(up, DealerRule{});
    for (int trial = 0; trial < 6; ++trial) {
      // A pack with the up card out and then `taken` more cards at random.
      Pack unseen;
      for (int k = 1; k <= 10; ++k)
        unseen.put(k, k == tenKind ? 16 : 4);
      unseen.take(up);
      const int taken = std::array{0, 3, 8, 15, 22, 30}[trial];
      for (int i = 0; i < taken; ++i) {
        int k;
        do {
          k = 1 + int(random() % 10);
        } while (unseen.n[k] == 0);
        unseen.take(k);
      }
      ASSERT_GE(unseen.size, table.longest());
      // At the prompt (no natural for the hole), and a reshuffle's uneven spread.
      std::array<double, 11> prompt{};
      std::array<double, 11> uneven{};
      for (int k = 1; k <= 10; ++k) {
        prompt[k] = (up == aceKind && k == tenKind) || (up == tenKind && k == aceKind) ? 0 : 1;
        uneven[k] = 0.1 + 0.09 * k;
      }
      for (const auto& weight : {prompt, uneven}) {
        const Outcomes expected = drawingWithHole(unseen, up, weight);
        // Weighed for the spread in one pass, and by the hole's kind then weighed.
        const Outcomes found[] = {
            WeightedDealer(table, weight).outcomes(unseen),
            WeightedDealer::weighed(WeightedDealer::byHole(WeightedDealer::layoutOf(table), unseen),
                                    weight, unseen)};
        for (const Outcomes& f : found)
          for (int o = 0; o < 6; ++o)
            EXPECT_NEAR(f[o], expected[o], 1e-14)
                << "up " << up << ", " << unseen.size << " cards, outcome " << o;
      }
    }
  }
}

// A hand's table, the dealer's draws after a reshuffle: every drawing hand, hard and soft, on
// packs from full to the fewest cards the table serves.
TEST(DealerTableTest, DrawsFromAHandAsCardByCard) {
  std::mt19937 random(16);
  const DealerRule rule;
  int tables = 0;
  for (int total = 4; total <= 17; ++total) {
    for (const bool soft : {false, true}) {
      if (soft && total < 12) continue;
      const Hand dealer{HandValue{total, soft ? 1 : 0}, 2};
      if (rule.ends(dealer)) continue;
      const DrawTable& table = DrawTable::of(rule, dealer);
      ++tables;
      for (const int left : {52, 40, 30, table.longest()}) {
        Pack pack;
        for (int k = 1; k <= 10; ++k)
          pack.put(k, k == tenKind ? 16 : 4);
        while (pack.size > left) {
          const int k = 1 + int(random() % 10);
          if (pack.n[k] > 0) pack.take(k);
        }
        const Outcomes expected = drawing(pack, dealer);
        const Outcomes found = table.outcomes(pack);
        for (int o = 0; o < 6; ++o)
          EXPECT_NEAR(found[o], expected[o], 1e-14)
              << (soft ? "soft " : "hard ") << total << ", " << left << " cards, outcome " << o;
      }
    }
  }
  EXPECT_EQ(tables, 13 + 6);  // hard 4 to 16, soft 12 to 17
}

}  // namespace
}  // namespace blackjack::odds::detail
