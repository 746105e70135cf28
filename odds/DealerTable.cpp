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

// A set of cards by its count of each kind, as one number.
std::uint64_t compositionKey(const std::array<std::uint8_t, 11>& count) {
  std::uint64_t key = 0;
  for (int k = 1; k <= 10; ++k)
    key = key * 17 + count[k];
  return key;
}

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
    const std::uint64_t key = compositionKey(count);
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

const DrawTable& DrawTable::of(const DealerRule& rule, const Hand& dealer) {
  static std::mutex guard;
  static std::map<std::pair<std::uint64_t, int>, std::unique_ptr<DrawTable>> tables;
  const std::lock_guard<std::mutex> lock(guard);
  std::unique_ptr<DrawTable>& table = tables[{rule.code(), 2 * dealer.total() + dealer.soft()}];
  if (!table) table.reset(new DrawTable(rule, dealer));
  return *table;
}

DrawTable::DrawTable(const DealerRule& rule, const Hand& dealer) {
  std::array<std::uint8_t, 11> count{};
  std::map<std::uint64_t, std::size_t> index;
  extend(rule, dealer, count, 0, index);
  if (longest_ >= 24) throw std::logic_error("a dealer's hand past its table");
}

// Every card the hand can take next. A set that would need more of a kind than a pack holds
// is kept all the same: its product is 0 for any pack.
void DrawTable::extend(const DealerRule& rule, Hand dealer, std::array<std::uint8_t, 11>& count,
                       int cards, std::map<std::uint64_t, std::size_t>& index) {
  if (cards > 0 && rule.ends(dealer)) {
    const std::uint64_t key = compositionKey(count);
    const auto [at, added] = index.try_emplace(key, sets_.size());
    if (added) {
      Set s{0, cards, outcomeOf(dealer.total()), int(steps_.size()), 0};
      for (int k = 1; k <= 10; ++k)
        if (count[k] > 0) steps_.push_back(std::uint8_t(k * WeightedDealer::row + count[k]));
      s.end = int(steps_.size());
      sets_.push_back(s);
    }
    sets_[at->second].orders += 1;
    longest_ = std::max(longest_, cards);
    return;
  }
  for (int k = 1; k <= 10; ++k) {
    if (count[k] >= (k == tenKind ? 16 : mostOfAKind)) continue;
    ++count[k];
    extend(rule, dealer.plus(k), count, cards + 1, index);
    --count[k];
  }
}

Outcomes DrawTable::outcomes(const Pack& pack) const {
  std::array<double, 11 * WeightedDealer::row> falling{};
  for (int k = 1; k <= 10; ++k) {
    double f = 1;
    for (int j = 1; j < WeightedDealer::row; ++j) {
      f *= std::max(pack.n[k] - j + 1, 0);
      falling[k * WeightedDealer::row + j] = f;
    }
  }
  std::array<double, 24> scale{};
  double orders = 1;
  for (int c = 1; c <= longest_; ++c) {
    orders *= pack.size - c + 1;
    scale[c] = 1 / orders;
  }
  Outcomes sum{};
  for (const Set& s : sets_) {
    double ways = s.orders;
    for (int i = s.begin; i < s.end; ++i)
      ways *= falling[steps_[i]];
    sum[s.outcome] += ways * scale[s.cards];
  }
  return sum;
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
  // Sorted by outcome and number of cards, then by the hole's kind: each group's sum is
  // scaled once and kept in registers.
  std::vector<const DealerTable::Ending*> sorted;
  for (const DealerTable::Ending& e : table.endings())
    sorted.push_back(&e);
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) {
    return a->outcome != b->outcome ? a->outcome < b->outcome : a->cards < b->cards;
  });
  if (sorted.size() > mostTerms) throw std::logic_error("a dealer's table past its layout");
  for (std::size_t first = 0; first < sorted.size();) {
    std::size_t end = first;
    while (end < sorted.size() && sorted[end]->outcome == sorted[first]->outcome &&
           sorted[end]->cards == sorted[first]->cards)
      ++end;
    for (std::size_t i = first; i < end; ++i) {
      std::vector<std::uint8_t> steps;
      for (int k = 10; k >= 1; --k)
        if (sorted[i]->count[k] > 0) steps.push_back(std::uint8_t(k * row + sorted[i]->count[k]));
      terms.push_back(
          Term{sorted[i], std::uint16_t(indexOf(indexOf, steps, steps.size() - 1)), steps.back()});
    }
    termGroups.push_back(
        Group{int(first), int(end), sorted[first]->outcome, sorted[first]->cards, 0});
    for (int h = 1; h <= 10; ++h) {
      const int at = int(holeTerms.size());
      for (std::size_t i = first; i < end; ++i) {
        if (sorted[i]->ordersByHole[h] == 0) continue;
        holeTerms.push_back(HoleTerm{sorted[i]->ordersByHole[h], int(i)});
      }
      if (int(holeTerms.size()) > at) {
        groups.push_back(
            Group{at, int(holeTerms.size()), sorted[first]->outcome, sorted[first]->cards, h});
      }
    }
    first = end;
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

namespace {

// The products a pack gives the sets: falling[k x row + j], n_k (n_k - 1) ... (n_k - j + 1)
// the ways to take j cards of kind k in order, and each beginning's product; `scale[c]` one
// over (N - 1) ... (N - c + 1), the orders of the draws after the hole in a set of c cards.
struct Products {
  std::array<double, 11 * WeightedDealer::row> falling{};
  std::array<double, 1024> begun;
  std::array<double, 16> scale{};

  Products(const WeightedDealer::Layout& layout, const Pack& unseen) {
    for (int k = 1; k <= 10; ++k) {
      double f = 1;
      for (int j = 1; j <= mostOfAKind; ++j) {
        f *= std::max(unseen.n[k] - j + 1, 0);
        falling[k * WeightedDealer::row + j] = f;
      }
    }
    begun[0] = 1;
    for (std::size_t i = 1; i < layout.beginnings.size(); ++i)
      begun[i] = begun[layout.beginnings[i].parent] * falling[layout.beginnings[i].at];
  }
  // With the hole's own chance over `spread` (1: left to the caller).
  void scaleBy(const WeightedDealer::Layout& layout, const Pack& unseen, double spread) {
    double orders = spread;
    for (int c = 1; c <= layout.longest; ++c) {
      scale[c] = 1 / orders;
      orders *= unseen.size - c;
    }
  }
};

// Four sums at once: one alone would wait on each addition before the next.
template <class Term>
double sumOf(int begin, int end, Term&& term) {
  double a = 0, b = 0, c = 0, d = 0;
  int i = begin;
  for (; i + 4 <= end; i += 4) {
    a += term(i);
    b += term(i + 1);
    c += term(i + 2);
    d += term(i + 3);
  }
  for (; i < end; ++i)
    a += term(i);
  return a + b + c + d;
}

}  // namespace

WeightedDealer::WeightedDealer(const DealerTable& table, const std::array<double, 11>& weight)
    : layout_(layoutOf(table)), weight_(weight) {
  orders_.reserve(layout_.terms.size());
  for (const Layout::Term& t : layout_.terms) {
    double orders = 0;
    for (int h = 1; h <= 10; ++h)
      orders += weight[h] * t.ending->ordersByHole[h];
    orders_.push_back(orders);
  }
}

Outcomes WeightedDealer::outcomes(const Pack& unseen) const {
  Products p(layout_, unseen);
  double spread = 0;
  for (int k = 1; k <= 10; ++k)
    spread += weight_[k] * unseen.n[k];
  p.scaleBy(layout_, unseen, spread);
  Outcomes sum{};
  for (const Layout::Group& g : layout_.termGroups) {
    sum[g.outcome] += sumOf(g.begin, g.end,
                            [&](int i) {
                              const Layout::Term& t = layout_.terms[i];
                              return orders_[i] * p.begun[t.beginning] * p.falling[t.at];
                            }) *
                      p.scale[g.cards];
  }
  return sum;
}

HoleOutcomes WeightedDealer::byHole(const Layout& layout, const Pack& unseen) {
  Products p(layout, unseen);
  p.scaleBy(layout, unseen, 1);
  std::array<double, Layout::mostTerms> ways;
  for (std::size_t i = 0; i < layout.terms.size(); ++i)
    ways[i] = p.begun[layout.terms[i].beginning] * p.falling[layout.terms[i].at];
  HoleOutcomes sum{};
  for (const Layout::Group& g : layout.groups) {
    sum[g.outcome][g.hole] +=
        sumOf(g.begin, g.end,
              [&](int i) { return layout.holeTerms[i].orders * ways[layout.holeTerms[i].term]; }) *
        p.scale[g.cards];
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
