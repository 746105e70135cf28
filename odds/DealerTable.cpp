#include "odds/DealerTable.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "rules/Dealer.h"

namespace blackjack::odds::detail {

namespace {

// The most cards of a kind any set holds: four of a kind below ten, and never three tens.
constexpr int mostOfAKind = 4;

}  // namespace

DealerRule::DealerRule() {
  for (int total = 2; 2 * total + 1 < 64; ++total) {
    for (const bool soft : {false, true}) {
      const DealerMove move = dealerMove(HandValue{total, soft ? 1 : 0});
      if (move != DealerMove::stand && move != DealerMove::bust) continue;
      if (move == DealerMove::stand && (total < 17 || total > 21)) {
        throw std::logic_error("the dealer's outcomes hold 17 to 21 and bust");
      }
      ends_ |= std::uint64_t{1} << (2 * total + soft);
    }
  }
}

// Built on first use of each up card: an answer needs one, and building all ten would cost
// the first answer some milliseconds. Kept for the process, by the rule they were built for.
const DealerTable& DealerTable::of(int up, const DealerRule& rule) {
  static std::mutex guard;
  static std::map<std::pair<std::uint64_t, int>, std::unique_ptr<DealerTable>> tables;
  const std::lock_guard<std::mutex> lock(guard);
  std::unique_ptr<DealerTable>& table = tables[{rule.code(), up}];
  if (!table) table.reset(new DealerTable(up, rule));
  return *table;
}

DealerTable::DealerTable(int up, const DealerRule& rule) : up_(up) {
  std::array<std::uint8_t, 11> count{};
  extend(rule, Hand{}.plus(up), count, 0, 0);
}

// Every card the dealer can take next, the pack's 52 allowing (the up card is one of them).
void DealerTable::extend(const DealerRule& rule, Hand dealer, std::array<std::uint8_t, 11>& count,
                         int cards, int hole) {
  if (cards > 0 && rule.ends(dealer)) {
    std::uint64_t key = 0;
    for (int k = 1; k <= 10; ++k)
      key = key * 17 + count[k];
    const auto [at, added] = index_.try_emplace(key, endings_.size());
    if (added) {
      Ending e;
      e.count = count;
      e.cards = cards;
      e.outcome = outcomeOf(dealer.total());
      endings_.push_back(e);
    }
    endings_[at->second].ordersByHole[hole] += 1;
    longest_ = std::max(longest_, cards);
    return;
  }
  for (int k = 1; k <= 10; ++k) {
    const int inPack = (k == tenKind ? 16 : 4) - (k == up_);
    if (count[k] >= inPack) continue;
    ++count[k];
    extend(rule, dealer.plus(k), count, cards + 1, cards == 0 ? k : hole);
    --count[k];
  }
}

WeightedDealer::Layout::Layout(const DealerTable& table) : longest(table.longest()) {
  // A beginning is named by its steps, a byte each (never 0), the first the lowest.
  std::map<std::uint64_t, int> known{{0, 0}};
  beginnings.push_back(Beginning{0, 0});
  // The index of a beginning, laid after its own beginning so that one pass works them out.
  const auto indexOf = [&](auto&& self, const std::vector<std::uint8_t>& steps,
                           std::size_t length) -> int {
    std::uint64_t name = 0;
    for (std::size_t i = 0; i < length; ++i)
      name |= std::uint64_t(steps[i]) << (8 * i);
    if (const auto found = known.find(name); found != known.end()) return found->second;
    const int parent = self(self, steps, length - 1);
    beginnings.push_back(Beginning{parent, steps[length - 1]});
    return known[name] = int(beginnings.size()) - 1;
  };
  // Sorted by outcome and number of cards, each group's sum is scaled once and kept in a
  // register.
  std::vector<const DealerTable::Ending*> sorted;
  for (const DealerTable::Ending& e : table.endings())
    sorted.push_back(&e);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
    return a->outcome != b->outcome ? a->outcome < b->outcome : a->cards < b->cards;
  });
  for (const DealerTable::Ending* e : sorted) {
    std::vector<std::uint8_t> steps;
    for (int k = 10; k >= 1; --k)
      if (e->count[k] > 0) steps.push_back(std::uint8_t(k * row + e->count[k]));
    const int beginning = indexOf(indexOf, steps, steps.size() - 1);
    if (groups.empty() || groups.back().outcome != e->outcome || groups.back().cards != e->cards) {
      const int at = int(terms.size());
      groups.push_back(Group{at, at, e->outcome, e->cards});
    }
    Term term{std::uint16_t(beginning), steps.back(), 0, int(byHoles.size())};
    for (int h = 1; h <= 10; ++h) {
      if (e->ordersByHole[h] == 0) continue;
      byHoles.push_back(HoleOrders{e->ordersByHole[h], h});
      ++term.holes;
    }
    terms.push_back(term);
    ++groups.back().end;
  }
}

const WeightedDealer::Layout& WeightedDealer::layoutOf(const DealerTable& table) {
  static std::mutex guard;
  static std::map<const DealerTable*, std::unique_ptr<Layout>> layouts;
  const std::lock_guard<std::mutex> lock(guard);
  std::unique_ptr<Layout>& layout = layouts[&table];
  if (!layout) layout = std::make_unique<Layout>(table);
  return *layout;
}

HoleOutcomes WeightedDealer::byHole(const DealerTable& table, const Pack& unseen) {
  const Layout& layout = layoutOf(table);
  // falling[k x row + j]: n_k (n_k - 1) ... (n_k - j + 1), the ways to take j cards of kind k
  // in order.
  std::array<double, 11 * row> falling{};
  for (int k = 1; k <= 10; ++k) {
    double f = 1;
    for (int j = 1; j <= mostOfAKind; ++j) {
      f *= std::max(unseen.n[k] - j + 1, 0);
      falling[k * row + j] = f;
    }
  }
  std::array<double, 1024> begun;
  begun[0] = 1;
  for (std::size_t i = 1; i < layout.beginnings.size(); ++i)
    begun[i] = begun[layout.beginnings[i].parent] * falling[layout.beginnings[i].at];
  // The hole's own chance is left to `weighed`; each draw after it comes from the cards left:
  // a set of c cards has its falling products over (N - 1) ... (N - c + 1).
  std::array<double, 16> scale{};
  double orders = 1;
  for (int c = 1; c <= layout.longest; ++c) {
    scale[c] = 1 / orders;
    orders *= unseen.size - c;
  }
  HoleOutcomes sum{};
  for (const Layout::Group& g : layout.groups) {
    std::array<double, 11> byKind{};
    for (int i = g.begin; i < g.end; ++i) {
      const Layout::Term& t = layout.terms[i];
      const double ways = begun[t.beginning] * falling[t.at];
      if (ways == 0) continue;
      for (int e = t.firstHole; e < t.firstHole + t.holes; ++e)
        byKind[layout.byHoles[e].hole] += layout.byHoles[e].orders * ways;
    }
    for (int h = 1; h <= 10; ++h)
      sum[g.outcome][h] += byKind[h] * scale[g.cards];
  }
  return sum;
}

Outcomes WeightedDealer::weighed(const HoleOutcomes& byHole, const std::array<double, 11>& weight,
                                 const Pack& unseen) {
  double spread = 0;
  for (int k = 1; k <= 10; ++k)
    spread += weight[k] * unseen.n[k];
  Outcomes sum{};
  for (int o = 0; o < 6; ++o) {
    double s = 0;
    for (int h = 1; h <= 10; ++h)
      s += weight[h] * byHole[o][h];
    sum[o] = s / spread;
  }
  return sum;
}

}  // namespace blackjack::odds::detail
