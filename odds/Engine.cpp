#include "odds/Engine.h"

#include "odds/Workers.h"
#include "rules/Reshuffle.h"
#include "rules/Settlement.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace blackjack::odds::detail {

namespace {

// The dealer's hands are kept from their third card after the up card on: the first ones
// nearly always make a state met once, and keeping them too would double the memory of a
// split (to some 370 MB) for no time saved.
constexpr int keptFromDepth = 3;
// The most cards a round can still take after a split's first card: both hands and the dealer.
constexpr int mostCardsOfARound = 20;  // misses in a row within one draw that gather the pack

// What a hand of `total` staking `stake` brings against the dealer's outcome `o` (0..4 the
// dealer at 17..21, 5 bust); no stake, no hand.
double pay(int total, int stake, int o) {
  if (stake == 0) return 0;
  return stake * double(stakePaid(blackjack::settle(total, o == 5 ? handLimit + 1 : 17 + o)));
}

// Values closer than this are a tie: far above the rounding of a round's sums (some 1e-15 of
// the bet), far below any difference the figures show.
constexpr double tie = 1e-12;

// The memory's entry for `key`, worked out by `find` the first time.
template <class Value, class Find>
Value remembered(FlatMemo<Value>& memo, std::uint64_t key, Find&& find) {
  if (const Value* found = memo.find(key)) return *found;
  const Value value = find();
  memo.insert(key, value);
  return value;
}

// What a round's end is worth, in each of the two things the recursion follows.
template <class Value>
struct Tally;

template <>
struct Tally<double> {
  static double fiveCards(const Round&) { return fiveCardsPaid; }
  static double lost(int stakes) { return -stakes; }
  static double against(const Outcomes& dealer, int t1, int s1, int t2, int s2) {
    double value = 0;
    for (int o = 0; o < 6; ++o) {
      if (dealer[o] > 0) value += dealer[o] * (pay(t1, s1, o) + pay(t2, s2, o));
    }
    return value;
  }
};

template <>
struct Tally<Ending> {
  static Ending fiveCards(const Round& round) {
    Ending e;
    e.five = 1;
    // A bust first hand of a split is left unsettled then, but it went over 21 all the same.
    if (round.phase == 2 && round.firstTotal > 21) e.bust = 1;
    return e;
  }
  static Ending lost(int) { return Ending{0, 0, 1, 0, 1}; }
  static Ending against(const Outcomes& dealer, int t1, int s1, int t2, int s2) {
    const bool bust = t1 > 21 || (s2 > 0 && t2 > 21);
    Ending e;
    for (int o = 0; o < 6; ++o) {
      const double result = pay(t1, s1, o) + pay(t2, s2, o);
      (result > 0 ? e.win : result < 0 ? e.loss : e.tie) += dealer[o];
      if (bust) e.bust += dealer[o];
    }
    return e;
  }
};

}  // namespace

double reshuffleChance(int packSize) {
  static const std::array<double, 53> chances = [] {
    std::array<double, 53> q{};
    for (int k = 0; k <= 52; ++k) {
      q[k] = std::pow(double(deckSize - k) / deckSize, missesBeforeReshuffle);
      if (q[k] < negligibleReshuffle) q[k] = 0;
    }
    return q;
  }();
  return chances[std::clamp(packSize, 0, 52)];
}

// The memories of values found. The value of each prompt: a split meets some 200,000
// prompts, looked up some 4 million times, and a smaller table misses the caches less. The
// choice made at a prompt is kept apart, for the endings only.
struct Engine::Memos {
  Memos(int bits, MemoryBudget* budget, MemoryBudget* dealerBudget)
      : decisions(bits + 2, budget), choices(4, budget), dealer(bits, dealerBudget) {}
  FlatMemo<double> decisions;
  FlatMemo<Choice> choices;
  FlatMemo<Outcomes> dealer;
};

namespace {
// The contexts after a reshuffle share one set of memories, each key marked with its context
// in the bits a prompt's key leaves free: a round reshuffles in a thousand ways or more, each
// met a few hundred times, and a thousand small tables would each fill and grow on its own,
// and under a budget could not grow at all. Contexts past the marks have memories of their own.
constexpr int markShift = 53;
constexpr std::uint64_t mostMarks = (std::uint64_t{1} << (64 - markShift)) - 1;
}  // namespace

// The hole card's weights, its memories, and the contexts a reshuffle opens (keyed by the
// unseen cards at the moment it happens).
struct Engine::Context {
  std::array<double, 11> weight{};
  bool reshuffle = false;
  std::unique_ptr<Memos> own;  // the root's, or a context's past the marks
  Memos* memos = nullptr;
  std::uint64_t mark = 0;                 // or'ed into the keys of its memories: 0 for its own
  std::unique_ptr<WeightedDealer> table;  // the root's, made on first use
  std::unordered_map<std::uint32_t, std::unique_ptr<Context>> refilled;

  std::uint64_t marked(std::uint64_t key) const { return key | mark << markShift; }
  std::uint64_t dealerKey(const Pack& unseen) const { return unseen.key | mark << 32; }

  // The weighed count of the unseen cards, over which the hole is spread.
  double spread(const Pack& unseen) const {
    double all = 0;
    for (int k = 1; k <= 10; ++k)
      all += weight[k] * unseen.n[k];
    return all;
  }
  // The chance that the hole card is of `kind`, `all` the spread.
  double hole(const Pack& unseen, int kind, double all) const {
    return all > 0 ? weight[kind] * unseen.n[kind] / all : 0;
  }
  double hole(const Pack& unseen, int kind) const { return hole(unseen, kind, spread(unseen)); }
};

Engine::Engine(int up, bool excludesNatural, const Pack& gone, bool reshuffle,
               const Strategy* strategy)
    : up_(up),
      gone_(gone),
      strategy_(strategy),
      dealerTable_(DealerTable::of(up, rule_)),
      dealerLayout_(WeightedDealer::layoutOf(dealerTable_)),
      root_(std::make_unique<Context>()) {
  root_->own = std::make_unique<Memos>(10, &budget_, &dealerBudget_);
  root_->memos = root_->own.get();
  for (int k = 1; k <= 10; ++k)
    root_->weight[k] = excludesNatural && isNatural(withCard(withCard({}, up), k)) ? 0 : 1;
  // With nothing gone from earlier rounds a reshuffle gives back nothing: no branch to follow.
  root_->reshuffle = reshuffle && gone.size > 0;
}

Engine::Engine(const Engine& question, int threads, const std::atomic<bool>& failed)
    : Engine(question.up_, false, question.gone_, false, question.strategy_) {
  budget_.left = question.budget_.left / threads;
  dealerBudget_.left = question.dealerBudget_.left / threads;
  root_->weight = question.root_->weight;
  root_->reshuffle = question.root_->reshuffle;
  byHole_ = question.byHole_;
  stopWith(question.stop_, &failed);
}

Engine::~Engine() = default;

Engine::Context& Engine::afterReshuffle(Context& ctx, const Pack& unseen) {
  std::unique_ptr<Context>& slot = ctx.refilled[unseen.key];
  if (!slot) slot = refilledContext(ctx, unseen, refills_ >= mostMarks);
  return *slot;
}

std::unique_ptr<Engine::Context> Engine::refilledContext(const Context& ctx, const Pack& unseen,
                                                         bool ownMemos) {
  auto refilled = std::make_unique<Context>();
  refilled->weight = refilledWeight(ctx, unseen);
  refilled->reshuffle = false;
  if (!ownMemos) {
    if (!afterRefill_) afterRefill_ = std::make_unique<Memos>(10, &budget_, &dealerBudget_);
    refilled->memos = afterRefill_.get();
    // Contexts of one spread have one future: they meet the same prompts, under one mark.
    const auto [mark, added] = marks_.try_emplace(refilled->weight, refills_ + 1);
    if (added) ++refills_;
    refilled->mark = mark->second;
  } else {
    refilled->own = std::make_unique<Memos>(4, &budget_, &dealerBudget_);
    refilled->memos = refilled->own.get();
  }
  return refilled;
}

// The hole keeps the spread it had: weight x count stays what it was before the refill. A
// kind the hole cannot be, or with no card gone before, keeps its weight whatever was drawn
// of it, so that many reshuffles of a round give one spread.
std::array<double, 11> Engine::refilledWeight(const Context& ctx, const Pack& unseen) const {
  std::array<double, 11> weight{};
  for (int k = 1; k <= 10; ++k) {
    const int all = unseen.n[k] + gone_.n[k];
    weight[k] = all > 0 ? ctx.weight[k] * unseen.n[k] / all : 0;
  }
  return weight;
}

// The chance that a card drawn now comes from the refilled pack (the hole is among `unseen`).
double Engine::reshuffleAtDraw(const Context& ctx, const Pack& unseen) {
  const int inPack = unseen.size - 1;
  return inPack == 0 ? 1 : ctx.reshuffle ? reshuffleChance(inPack) : 0;
}

template <class Value, class Next>
Value Engine::draw(Context& ctx, const Pack& unseen, Next&& next, const CardFor* card) {
  const auto from = [&](Context& c, const Pack& u) {
    Value value{};
    const double left = u.size - 1;
    const double all = c.spread(u);
    for (int k = 1; k <= 10; ++k) {
      if (u.n[k] == 0) continue;
      const double chance = (u.n[k] - c.hole(u, k, all)) / left;
      if (chance > 0) value += chance * next(c, u.without(k), k);
    }
    return value;
  };
  const double q = reshuffleAtDraw(ctx, unseen);
  Value value{};
  if (q < 1) value += (1 - q) * from(ctx, unseen);
  if (q > 0) {
    if constexpr (std::is_same_v<Value, double>) {
      if (card && &ctx == root_.get()) {
        const std::uint64_t key = refillKey(unseen, *card);
        if (const double* known = refillValues_.find(key)) return value + q * *known;
        if (collecting_) {
          if (!wantedKeys_.find(key)) {
            wantedKeys_.insert(key, 1);
            wanted_.push_back(Wanted{unseen, card->hand, *card->round, card->doubled, key});
          }
          return value;
        }
      }
    }
    Context& refilled = afterReshuffle(ctx, unseen);
    const Pack all = refilledPack(unseen);
    value += q * from(refilled, all);
  }
  return value;
}

// The rest of the round after a prompt, written once for what it is followed for: its value
// (`double`), with the best or the strategy's choice weighed at each later prompt, or how it
// ends (`Ending`), following the choice those values made.
template <>
double Engine::atPrompt<double>(Context& ctx, const Pack& unseen, Hand hand, const Round& round) {
  return decide(ctx, unseen, hand, round);
}

template <>
Ending Engine::atPrompt<Ending>(Context& ctx, const Pack& unseen, Hand hand, const Round& round) {
  const Choice c = choiceAt(ctx, unseen, hand, round);
  if (c == Choice::rester) return endHand<Ending>(ctx, unseen, hand.total(), 1, round);
  return drawCard<Ending>(ctx, unseen, hand, round, c == Choice::doubler);
}

template <class Value>
Value Engine::drawCard(Context& ctx, const Pack& unseen, Hand hand, const Round& round,
                       bool doubled) {
  const CardFor card{hand, &round, doubled};
  return draw<Value>(
      ctx, unseen,
      [&](Context& c, const Pack& u, int k) {
        return afterCard<Value>(c, u, hand.plus(k), round, doubled ? 2 : 1, doubled);
      },
      &card);
}

template <class Value>
Value Engine::afterCard(Context& ctx, const Pack& unseen, Hand hand, const Round& round, int stake,
                        bool doubled) {
  if (hand.bust()) return endHand<Value>(ctx, unseen, 22, stake, round);
  if (doubled) return endHand<Value>(ctx, unseen, hand.total(), stake, round);
  // Five cards under 21 are paid twice the bet at once and end the round, split or not.
  if (winsOnFiveCards(hand.cards, hand.total())) return Tally<Value>::fiveCards(round);
  return atPrompt<Value>(ctx, unseen, hand, round);
}

template <class Value>
Value Engine::endHand(Context& ctx, const Pack& unseen, int total, int stake, const Round& round) {
  switch (round.phase) {
    case 0:
      // A bust hand alone is lost before the dealer draws.
      if (total > 21) return Tally<Value>::lost(stake);
      return Tally<Value>::against(dealerOutcomes(ctx, unseen), total, stake, 0, 0);
    case 1: {
      // The second hand gets its second card only now, from the same pack. A first hand
      // under 17 is paid as one at 16 (the dealer ends at 17 or more, or bust): one second
      // hand to play for all of them.
      const Round second{2, 0, std::max(total, 16), stake};
      return drawCard<Value>(ctx, unseen, Hand{}.plus(round.pairKind), second, false);
    }
    default:
      if (total > 21 && round.firstTotal > 21) return Tally<Value>::lost(stake + round.firstStake);
      return Tally<Value>::against(dealerOutcomes(ctx, unseen), round.firstTotal, round.firstStake,
                                   total, stake);
  }
}

double Engine::hit(const Pack& unseen, Hand hand, const Round& round) {
  return keepingRefills([&] { return drawCard<double>(*root_, unseen, hand, round, false); });
}

double Engine::doubleDown(const Pack& unseen, Hand hand, const Round& round) {
  return keepingRefills([&] { return drawCard<double>(*root_, unseen, hand, round, true); });
}

double Engine::stand(const Pack& unseen, Hand hand, const Round& round) {
  return keepingRefills([&] { return endHand<double>(*root_, unseen, hand.total(), 1, round); });
}

double Engine::split(const Pack& unseen, int firstKind, int secondKind) {
  const Round first{1, secondKind, 0, 1};
  const Hand kept = Hand{}.plus(firstKind);
  // Where a reshuffle can come into the round, the threads share out the refilled packs
  // instead: followed from its first card, each thread would meet nearly all the same packs
  // (measured: two threads took as long as one).
  const bool reshuffles =
      root_->reshuffle && reshuffleChance(std::max(unseen.size - mostCardsOfARound, 0)) > 0;
  if (threads_ > 1 && !reshuffles) return splitOnThreads(unseen, kept, first);
  return keepingRefills([&] { return drawCard<double>(*root_, unseen, kept, first, false); });
}

// The pack after a reshuffle: what is unseen now, and the earlier rounds' cards back in it.
Pack Engine::refilledPack(const Pack& unseen) const {
  Pack all = unseen;
  for (int k = 1; k <= 10; ++k)
    all.put(k, gone_.n[k]);
  return all;
}

std::uint64_t Engine::refillKey(const Pack& unseen, const CardFor& card) {
  return decisionKey(unseen, card.hand, *card.round) | std::uint64_t(card.doubled) << 53;
}

// A round that can reshuffle meets a thousand refilled packs or more late in the pack, each
// with a spread of the hole of its own and so memories of its own, and nearly all the work is
// theirs. The prompt's recursion is gone through twice: first only to note what it wants
// (the value of a draw for a hand after a reshuffle, and the dealer's outcomes where a
// reshuffle can come into the dealer's draws), then, once those are found, for its own values.
// Which prompts and packs the recursion meets does not depend on the values: every choice is
// followed. In between, the refilled packs of each spread and the dealer's packs are worked
// out on any free thread, each spread with memories that are let go once its values are kept,
// small enough for the caches; the threads share only the dealer's outcomes by hole.
template <class Find>
double Engine::keepingRefills(Find&& find) {
  if (!root_->reshuffle) return find();
  collecting_ = true;
  double value;
  try {
    value = find();
  } catch (...) {
    collecting_ = false;
    throw;
  }
  collecting_ = false;
  // Every value after a reshuffle, and every outcome of the dealer, was known.
  if (wanted_.empty() && wantedPacks_.empty()) return value;
  // What the first pass kept of the prompts stood on values not yet found; the dealer's
  // outcomes did not.
  root_->memos->decisions.clear();
  root_->memos->choices.clear();
  workOutRefills();
  return find();
}

void Engine::workOutRefills() {
  // By spread, and in each the fuller packs first: an early reshuffle leaves the most of the
  // round to play, and what it finds serves the later ones of its spread.
  std::vector<std::pair<std::array<double, 11>, std::size_t>> order;
  for (std::size_t i = 0; i < wanted_.size(); ++i)
    order.emplace_back(refilledWeight(*root_, wanted_[i].unseen), i);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return wanted_[a.second].unseen.size > wanted_[b.second].unseen.size;
  });
  // Each spread a piece of work, the one with the fullest pack first.
  std::vector<std::pair<std::size_t, std::size_t>> spreads;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || order[i].first != order[i - 1].first) spreads.emplace_back(i, i);
    spreads.back().second = i + 1;
  }
  const auto fullest = [&](const std::pair<std::size_t, std::size_t>& s) {
    return wanted_[order[s.first].second].unseen.size;
  };
  std::stable_sort(spreads.begin(), spreads.end(),
                   [&](const auto& a, const auto& b) { return fullest(a) > fullest(b); });
  std::vector<double> values(wanted_.size());
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::vector<Outcomes> outcomes(wantedPacks_.size());
  const int items = int(spreads.size() + wantedPacks_.size());
  const int threads = std::clamp(threads_, 1, items);
  byHole();
  const auto work = [&] {
    Engine own(*this, threads, failed);
    for (int item = next++; item < items; item = next++) {
      if (item >= int(spreads.size())) {
        // A pack at which the dealer plays at the prompt's own spread, a reshuffle possible.
        const std::size_t p = std::size_t(item) - spreads.size();
        outcomes[p] = own.dealerOutcomes(*own.root_, wantedPacks_[p]);
        continue;
      }
      const int s = item;
      const auto [begin, end] = spreads[std::size_t(s)];
      const std::unique_ptr<Context> refilled =
          own.refilledContext(*root_, wanted_[order[begin].second].unseen, true);
      for (std::size_t i = begin; i < end; ++i) {
        const Wanted& w = wanted_[order[i].second];
        const Pack all = refilledPack(w.unseen);
        values[order[i].second] = own.drawCard<double>(*refilled, all, w.hand, w.round, w.doubled);
      }
    }
  };
  onThreads(threads, failed, work);
  for (std::size_t i = 0; i < wanted_.size(); ++i)
    refillValues_.insert(wanted_[i].key, values[i]);
  wanted_.clear();
  for (std::size_t p = 0; p < wantedPacks_.size(); ++p)
    root_->memos->dealer.insert(root_->dealerKey(wantedPacks_[p]), outcomes[p]);
  wantedPacks_.clear();
}

// The split's first card shared out: each thread takes the next card not yet taken (by its
// kind, and whether a reshuffle came before it) and follows it with an engine of its own, so
// that nothing is shared but the counter. `draw` then sums the values found in its own
// order, which gives the same figure to the last bit.
double Engine::splitOnThreads(const Pack& unseen, Hand kept, const Round& first) {
  const Pack all = refilledPack(unseen);
  const double q = reshuffleAtDraw(*root_, unseen);
  constexpr int refilledFrom = 10;  // items 10..19: the card after a reshuffle
  std::array<double, 2 * refilledFrom> afterFirst{};
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  const int threads = std::min(threads_, 2 * refilledFrom);
  const auto work = [&] {
    Engine own(*this, threads, failed);
    for (int item = next++; item < 2 * refilledFrom; item = next++) {
      const bool refilled = item >= refilledFrom;
      const int k = item % refilledFrom + 1;
      const Pack& from = refilled ? all : unseen;
      if ((refilled ? q == 0 : q == 1) || from.n[k] == 0) continue;
      Context& ctx = refilled ? own.afterReshuffle(*own.root_, unseen) : *own.root_;
      afterFirst[item] = own.afterCard<double>(ctx, from.without(k), kept.plus(k), first, 1, false);
    }
  };
  onThreads(threads, failed, work);
  return draw<double>(*root_, unseen, [&](Context& c, const Pack&, int k) {
    return afterFirst[(&c == root_.get() ? 0 : refilledFrom) + k - 1];
  });
}

double Engine::play(const Pack& unseen, Hand hand, const Round& round) {
  return decide(*root_, unseen, hand, round);
}

std::uint64_t Engine::decisionKey(const Pack& unseen, Hand hand, const Round& round) {
  return unseen.key | std::uint64_t(hand.total()) << 32 | std::uint64_t(hand.soft()) << 37 |
         std::uint64_t(std::min(hand.cards, 5)) << 38 | std::uint64_t(round.phase) << 41 |
         std::uint64_t(round.pairKind) << 43 | std::uint64_t(round.firstTotal) << 47 |
         std::uint64_t(round.firstStake - 1) << 52;
}

double Engine::decide(Context& ctx, const Pack& unseen, Hand hand, const Round& round) {
  return remembered(ctx.memos->decisions, ctx.marked(decisionKey(unseen, hand, round)),
                    [&] { return weigh(ctx, unseen, hand, round).value; });
}

Choice Engine::choiceAt(Context& ctx, const Pack& unseen, Hand hand, const Round& round) {
  return remembered(ctx.memos->choices, ctx.marked(decisionKey(unseen, hand, round)),
                    [&] { return weigh(ctx, unseen, hand, round).choice; });
}

// A look at whether the question is still wanted, every few hundred prompts and dealer
// packs: a split from a full pack works some 200,000 of them in a few hundred milliseconds.
void Engine::poll() {
  if ((++polls_ & 255) != 0) return;
  if (stop_.stop_requested() || (failed_ && failed_->load(std::memory_order_relaxed))) {
    throw Abandoned{};
  }
}

// The choices at a prompt weighed against each other, the later prompts' values looked up
// where they were found before.
Engine::Decided Engine::weigh(Context& ctx, const Pack& unseen, Hand hand, const Round& round) {
  poll();
  const bool canDouble = mayDouble(hand.cards);
  const auto hitValue = [&] { return drawCard<double>(ctx, unseen, hand, round, false); };
  const auto doubleValue = [&] { return drawCard<double>(ctx, unseen, hand, round, true); };
  double value;
  Choice chosen;
  if (strategy_) {
    chosen = (*strategy_)(Prompt{up_, hand, canDouble, false, 0});
    if (chosen == Choice::doubler && !canDouble) chosen = Choice::carte;
    if (chosen != Choice::carte && chosen != Choice::doubler) chosen = Choice::rester;
    value = chosen == Choice::carte     ? hitValue()
            : chosen == Choice::doubler ? doubleValue()
                                        : endHand<double>(ctx, unseen, hand.total(), 1, round);
  } else {
    // Ties go as the table lists the choices: Carte, Doubler, Rester. Two choices worth the
    // same (a double that can only bust, say) come out of sums taken in different orders, so
    // a tie is a difference within the rounding of those sums, not their last bit.
    const double hit = hitValue();
    const double doubled = canDouble ? doubleValue() : hit;
    const double stand = endHand<double>(ctx, unseen, hand.total(), 1, round);
    value = std::max({hit, doubled, stand});
    chosen = hit >= value - tie       ? Choice::carte
             : doubled >= value - tie ? Choice::doubler
                                      : Choice::rester;
  }
  return Decided{value, chosen};
}

SharedMemo<HoleOutcomes>& Engine::byHole() {
  if (!byHole_) {
    byHole_ = std::make_shared<SharedMemo<HoleOutcomes>>(holeMemoryOfAQuestion);
    budget_.left -= holeMemoryOfAQuestion;
  }
  return *byHole_;
}

Outcomes Engine::dealerOutcomes(Context& ctx, const Pack& unseen) {
  if (const Outcomes* found = ctx.memos->dealer.find(ctx.dealerKey(unseen))) return *found;
  poll();
  // The table serves while no draw of the dealer's can empty the pack or reshuffle it: its
  // last draw meets a pack of N - longest + 1 cards, N the unseen ones with the hole.
  const int longest = dealerTable_.longest();
  const int smallest = unseen.size - longest + 1;
  if (smallest >= 1 && (!ctx.reshuffle || reshuffleChance(smallest) == 0)) {
    // The prompt's own spread meets packs no reshuffle meets, each once: one pass weighed for
    // it. After a reshuffle, by the hole's kind, the pack's outcomes serve every context that
    // meets it: a late pair's thousand reshuffles meet some 30,000 packs 800,000 times.
    Outcomes sum;
    if (&ctx == root_.get()) {
      // Some 14 kB, taken from the budget of the dealer's memories and kept whatever they have
      // left: made again at every pack it would cost more than it saves.
      if (!ctx.table) {
        ctx.table = std::make_unique<WeightedDealer>(dealerTable_, ctx.weight);
        dealerBudget_.left -= std::int64_t(dealerLayout_.terms.size()) * 8;
      }
      sum = ctx.table->outcomes(unseen);
    } else {
      // Read where it is kept: a copy would cost as much as the look-up.
      SharedMemo<HoleOutcomes>& memo = byHole();
      if (!memo.read(unseen.key, [&](const HoleOutcomes& known) {
            sum = WeightedDealer::weighed(known, ctx.weight, unseen);
          })) {
        const HoleOutcomes found = WeightedDealer::byHole(dealerLayout_, unseen);
        memo.insert(unseen.key, found);
        sum = WeightedDealer::weighed(found, ctx.weight, unseen);
      }
    }
    ctx.memos->dealer.insert(ctx.dealerKey(unseen), sum);
    return sum;
  }
  if (collecting_ && &ctx == root_.get()) {
    // Worked out beside the refilled packs, on the threads: the first pass needs no value.
    if (!wantedDealer_.find(unseen.key)) {
      wantedDealer_.insert(unseen.key, 1);
      wantedPacks_.push_back(unseen);
    }
    return Outcomes{};
  }
  Outcomes sum{};
  const Hand upCard = Hand{}.plus(up_);
  for (int h = 1; h <= 10; ++h) {
    const double p = ctx.hole(unseen, h);
    if (p == 0) continue;
    const Hand dealer = upCard.plus(h);
    if (rule_.ends(dealer)) {
      sum[outcomeOf(dealer.total())] += p;
      continue;
    }
    const Outcomes from = dealerFrom(unseen.without(h), dealer, ctx.reshuffle, 1);
    for (int o = 0; o < 6; ++o)
      sum[o] += p * from[o];
  }
  ctx.memos->dealer.insert(ctx.dealerKey(unseen), sum);
  return sum;
}

Outcomes Engine::dealerFrom(const Pack& pack, Hand dealer, bool reshuffle, int depth) {
  const bool remember = depth >= keptFromDepth;
  const std::uint64_t key = pack.key | std::uint64_t(dealer.total()) << 32 |
                            std::uint64_t(dealer.soft()) << 37 | std::uint64_t(reshuffle) << 38;
  if (remember) {
    if (const Outcomes* found = dealerMemo_.find(key)) return *found;
  }
  Outcomes sum{};
  const auto from = [&](const Pack& p, double weight, bool again) {
    for (int k = 1; k <= 10; ++k) {
      if (p.n[k] == 0) continue;
      const double chance = weight * p.n[k] / p.size;
      const Hand next = dealer.plus(k);
      if (rule_.ends(next)) {
        sum[outcomeOf(next.total())] += chance;
        continue;
      }
      const Outcomes after = dealerFrom(p.without(k), next, again, depth + 1);
      for (int o = 0; o < 6; ++o)
        sum[o] += chance * after[o];
    }
  };
  const double q = pack.size == 0 ? 1 : reshuffle ? reshuffleChance(pack.size) : 0;
  if (q < 1) from(pack, 1 - q, reshuffle);
  if (q > 0) {
    // The hole card is on the table and stays out; the earlier rounds' cards come back.
    const Pack all = refilledPack(pack);
    const DrawTable& table = drawTable(dealer);
    if (all.size >= table.longest()) {
      const Outcomes after = table.outcomes(all);
      for (int o = 0; o < 6; ++o)
        sum[o] += q * after[o];
    } else {
      from(all, q, false);
    }
  }
  if (remember) dealerMemo_.insert(key, sum);
  return sum;
}

// Looked up once for each hand of the dealer's: the tables' own look-up takes a lock that
// every thread working out the dealer's packs would wait on.
const DrawTable& Engine::drawTable(Hand dealer) {
  const DrawTable*& table = drawTables_[std::size_t(2 * dealer.total() + dealer.soft())];
  if (!table) table = &DrawTable::of(rule_, dealer);
  return *table;
}

Ending Engine::endingOfHit(const Pack& unseen, Hand hand, const Round& round) {
  return drawCard<Ending>(*root_, unseen, hand, round, false);
}

Ending Engine::endingOfDouble(const Pack& unseen, Hand hand, const Round& round) {
  return drawCard<Ending>(*root_, unseen, hand, round, true);
}

Ending Engine::endingOfStand(const Pack& unseen, Hand hand, const Round& round) {
  return endHand<Ending>(*root_, unseen, hand.total(), 1, round);
}

Ending Engine::endingOfSplit(const Pack& unseen, int firstKind, int secondKind) {
  const Round first{1, secondKind, 0, 1};
  return drawCard<Ending>(*root_, unseen, Hand{}.plus(firstKind), first, false);
}

}  // namespace blackjack::odds::detail
