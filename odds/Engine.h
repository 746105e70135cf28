#pragma once

// The recursion behind the odds: the rest of a round as the game plays it, from a pack of
// unseen cards, with the player choosing the best (or a given strategy's) move at every later
// prompt. Values are in units of the bet.
//
// The dealer's face-down card is one of the unseen cards. At the "JOUEZ" prompt the player
// knows it does not make a natural with the up card; every card seen since only removes
// itself, so the hole stays spread over the unseen cards in proportion to their counts times a
// weight per kind that is fixed for the round (1 or 0 for the kinds a natural excludes). A
// card drawn for the player is therefore kind c with probability (n_c - p_c) / (N - 1), p_c
// being the chance that the hole is of kind c.
//
// The reshuffle: a draw picks slots uniformly among the 52 and gathers the pack after 50
// misses in a row, so with k cards in the pack it reshuffles with probability
// ((52 - k) / 52)^50, and then draws from every card not on the table in this round. That
// branch is followed exactly wherever its probability is at least `negligibleReshuffle` (up
// to 19 cards in the pack). After it, the hole card keeps the spread it had before, which in the
// refilled pack becomes fixed weights of its own (a "context" with its own memory). A second
// reshuffle in the same round would need 50 misses with at least 27 cards in the pack,
// probability below 1e-15 per draw, and is left out. Every branch left out changes a value by
// at most its probability times 8 (the widest swing of a round, two doubled hands), so in all
// by less than 30 draws x 8 x 1e-10 < 3e-8.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stop_token>
#include <unordered_map>
#include <vector>

#include "odds/DealerTable.h"
#include "odds/FlatMemo.h"
#include "odds/Odds.h"
#include "odds/Pack.h"
#include "odds/SharedMemo.h"

namespace blackjack::odds::detail {

constexpr double negligibleReshuffle = 1e-10;

// The bytes the memories of one question may take, shared out among the engines of its
// threads: with what the contexts and the allocator add, a question stays within 256 MB. Late
// in the pack a split would keep up to some 400 MB. The dealer's outcomes (and the tables they
// are found with) have a budget of their own, so that neither kind of memory crowds out the
// other: measured on the worst late pairs, one budget for both took four times as long.
constexpr std::int64_t memoryOfAQuestion = std::int64_t{160} << 20;
constexpr std::int64_t dealerMemoryOfAQuestion = std::int64_t{40} << 20;
// The dealer's outcomes by hole of the packs after a reshuffle, which every thread of a question
// reads: taken from the memories' budget when first wanted. A late pair's refilled packs meet
// some 35,000 packs of the dealer's; at half this size the memory forgot them and worked them
// out again, a quarter of the time of the worst pairs.
constexpr std::int64_t holeMemoryOfAQuestion = std::int64_t{64} << 20;

// The chance that a draw with `packSize` cards in the pack reshuffles first (0 when below
// `negligibleReshuffle`).
double reshuffleChance(int packSize);

// A prompt as a strategy sees it, for playing by a chart instead of the best choice.
struct Prompt {
  int dealerUp;  // kind
  Hand hand;
  bool canDouble;
  bool canSplit;
  int pairKind;  // the kind of the pair when canSplit
};
using Strategy = std::function<Choice(const Prompt&)>;

// How the round goes on around the hand being played: no split, the first hand of a split
// (the second holds its pair card alone), or the second hand with the first one finished.
struct Round {
  int phase = 0;       // 0, 1 or 2
  int pairKind = 0;    // phase 1: the second hand's one card
  int firstTotal = 0;  // phase 2: the first hand's final total, 22 for bust
  int firstStake = 1;  // phase 2: 2 when the first hand was doubled
};

// How a round ends, as chances: by a five-card win, else by the sign of its result; `bust`
// counts the rounds where a hand of the player went over 21, whatever the result.
struct Ending {
  double five = 0, win = 0, loss = 0, tie = 0, bust = 0;

  Ending& operator+=(const Ending& o) {
    five += o.five;
    win += o.win;
    loss += o.loss;
    tie += o.tie;
    bust += o.bust;
    return *this;
  }
  friend Ending operator*(double w, const Ending& e) {
    return Ending{w * e.five, w * e.win, w * e.loss, w * e.tie, w * e.bust};
  }
};

class Engine {
 public:
  // `up` the dealer's up card (kind); `excludesNatural` the hole is known to make no natural
  // with it; `gone` the cards out of the pack from earlier rounds, which a reshuffle returns.
  Engine(int up, bool excludesNatural, const Pack& gone, bool reshuffle,
         const Strategy* strategy = nullptr);
  ~Engine();

  // A split from a full pack meets some 200,000 prompts; its first hand's first card can be
  // followed on up to `threads` threads at once, each with its own memories. Where a
  // reshuffle can come into the round, the threads share out the packs it refills instead
  // (see `keepingRefills`). Set to 1 where the caller runs engines in parallel already.
  void splitOnThreads(int threads) { threads_ = threads; }
  // The engine gives up by throwing `Abandoned` soon after `stop` is asked, or after `failed`
  // is raised (by another thread of the same question).
  void stopWith(std::stop_token stop, const std::atomic<bool>* failed = nullptr) {
    stop_ = std::move(stop);
    failed_ = failed;
  }

  // The values at a prompt with these unseen cards (the hole among them).
  double hit(const Pack& unseen, Hand hand, const Round& round);
  double doubleDown(const Pack& unseen, Hand hand, const Round& round);
  double stand(const Pack& unseen, Hand hand, const Round& round);
  double split(const Pack& unseen, int firstKind, int secondKind);
  // The best of the prompt's choices (or the strategy's), the split left out.
  double play(const Pack& unseen, Hand hand, const Round& round);

  // How the round ends after the choice, the best (or the strategy's) choice made at every
  // later prompt; the values must have been found first.
  Ending endingOfHit(const Pack& unseen, Hand hand, const Round& round);
  Ending endingOfDouble(const Pack& unseen, Hand hand, const Round& round);
  Ending endingOfStand(const Pack& unseen, Hand hand, const Round& round);
  Ending endingOfSplit(const Pack& unseen, int firstKind, int secondKind);

  int up() const { return up_; }

 private:
  struct Context;
  struct Memos;

  // An engine for one thread of `question`'s: its spread, its share of the memory, its stop.
  Engine(const Engine& question, int threads, const std::atomic<bool>& failed);

  // A draw for a hand of the player: what a reshuffle at the prompt's own spread is kept by.
  struct CardFor {
    Hand hand;
    const Round* round;
    bool doubled;
  };
  template <class Value, class Next>
  Value draw(Context& ctx, const Pack& unseen, Next&& next, const CardFor* card = nullptr);
  Context& afterReshuffle(Context& ctx, const Pack& unseen);
  std::unique_ptr<Context> refilledContext(const Context& ctx, const Pack& unseen, bool ownMemos);
  std::array<double, 11> refilledWeight(const Context& ctx, const Pack& unseen) const;
  // The refilled packs' values found apart, each pack on a thread with memories of its own.
  template <class Find>
  double keepingRefills(Find&& find);
  void workOutRefills();
  static std::uint64_t refillKey(const Pack& unseen, const CardFor& card);
  Pack refilledPack(const Pack& unseen) const;
  static double reshuffleAtDraw(const Context& ctx, const Pack& unseen);
  double splitOnThreads(const Pack& unseen, Hand kept, const Round& first);

  struct Decided {
    double value;
    Choice choice;
  };
  double decide(Context& ctx, const Pack& unseen, Hand hand, const Round& round);
  Choice choiceAt(Context& ctx, const Pack& unseen, Hand hand, const Round& round);
  Decided weigh(Context& ctx, const Pack& unseen, Hand hand, const Round& round);
  // The one recursion of the round's rest, for its value (`double`) or its `Ending`.
  template <class Value>
  Value atPrompt(Context& ctx, const Pack& unseen, Hand hand, const Round& round);
  template <class Value>
  Value drawCard(Context& ctx, const Pack& unseen, Hand hand, const Round& round, bool doubled);
  template <class Value>
  Value afterCard(Context& ctx, const Pack& unseen, Hand hand, const Round& round, int stake,
                  bool doubled);
  template <class Value>
  Value endHand(Context& ctx, const Pack& unseen, int total, int stake, const Round& round);
  Outcomes dealerOutcomes(Context& ctx, const Pack& unseen);

  static std::uint64_t decisionKey(const Pack& unseen, Hand hand, const Round& round);
  // The dealer's outcomes from a hand that draws, `depth` cards after the up card.
  Outcomes dealerFrom(const Pack& pack, Hand dealer, bool reshuffle, int depth);
  const DrawTable& drawTable(Hand dealer);

  int up_;
  Pack gone_;
  const Strategy* strategy_;
  DealerRule rule_;  // the dealer's, read from the rules when the question is asked
  const DealerTable& dealerTable_;
  const WeightedDealer::Layout& dealerLayout_;
  // The tables of the dealer's draws after a reshuffle, by the drawing hand's total and softness.
  std::array<const DrawTable*, 2 * 27> drawTables_{};
  // Before the memories that draw on it, so that it outlives them.
  MemoryBudget budget_{memoryOfAQuestion};
  MemoryBudget dealerBudget_{dealerMemoryOfAQuestion};
  std::unique_ptr<Memos> afterRefill_;  // shared by the contexts after a reshuffle
  std::uint64_t refills_ = 0;
  std::map<std::array<double, 11>, std::uint64_t> marks_;  // the contexts' marks, by spread
  std::unique_ptr<Context> root_;
  void poll();

  // The values after a reshuffle at the prompt's own spread, by the pack it met and the hand
  // drawn for (`refillKey`): found before the prompts that meet them are weighed, where
  // `collecting_` notes each one wanted in `wanted_`.
  struct Wanted {
    Pack unseen;
    Hand hand;
    Round round;
    bool doubled;
    std::uint64_t key;
  };
  FlatMemo<double> refillValues_{8};
  FlatMemo<char> wantedKeys_{8};
  std::vector<Wanted> wanted_;
  // The same for the dealer's outcomes at the prompt's spread where a reshuffle can come.
  FlatMemo<char> wantedDealer_{8};
  std::vector<Pack> wantedPacks_;
  bool collecting_ = false;

  int threads_ = 1;
  std::stop_token stop_;
  const std::atomic<bool>* failed_ = nullptr;
  unsigned polls_ = 0;
  FlatMemo<Outcomes> dealerMemo_{12, &dealerBudget_};
  std::shared_ptr<SharedMemo<HoleOutcomes>> byHole_;
  SharedMemo<HoleOutcomes>& byHole();
};

}  // namespace blackjack::odds::detail
