#pragma once

// The dealer's play from an up card as a table, worked out once: every set of cards (the
// hole and the draws after it) with which the dealer's hand ends, each with the number of
// orders in which the dealer would draw it, by its first card, the hole. A draw without a
// reshuffle takes each card left with the same chance, so an order of the set comes out with
// n_1 (n_1 - 1) ... / (N (N - 1) ...), the same for every order; the dealer's outcomes from a
// pack are then a sum over the table's sets, a few products each, in place of a recursion over
// every draw. From a full pack that is some 1,700 sets at most (up card 2), where the recursion
// meets some 19,000 orders.
//
// The table holds only while no draw of the dealer's can find the pack empty or reshuffle: a
// pack of at least `longest()` cards, and no reshuffle chance at the smallest pack a draw can
// meet (see `Engine::dealerOutcomes`).

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "odds/Pack.h"

namespace blackjack::odds::detail {

// The dealer ends at 17, 18, 19, 20, 21 or bust.
using Outcomes = std::array<double, 6>;
inline int outcomeOf(int total) {
  return isBust(total) ? 5 : total - 17;
}

// The dealer's rule as the rules give it, read once for every hand the dealer can hold: whether
// the hand ends the dealer's play there (it stands or is bust).
class DealerRule {
 public:
  // The rule in force now. Throws std::logic_error for a rule that would stand outside 17..21,
  // which the outcomes do not hold.
  DealerRule();
  bool ends(const Hand& dealer) const { return (ends_ >> indexOf(dealer)) & 1; }
  std::uint64_t code() const { return ends_; }

 private:
  // Every total a drawing dealer can reach, up to 16 and a ten: 26, both soft and hard.
  static int indexOf(const Hand& dealer) { return 2 * dealer.total() + dealer.soft(); }
  std::uint64_t ends_ = 0;
};

class DealerTable {
 public:
  // One set of cards ending the dealer's hand.
  struct Ending {
    std::array<std::uint8_t, 11> count{};   // cards of each kind, the hole among them
    int cards = 0;                          // the hole and the draws
    int outcome = 0;                        // 0..4 the dealer at 17..21, 5 bust
    std::array<double, 11> ordersByHole{};  // the orders that draw it, by the hole's kind
  };

  // The table of the up card `up` (kind) under `rule`, built on first use and shared by every
  // engine.
  static const DealerTable& of(int up, const DealerRule& rule);

  const std::vector<Ending>& endings() const { return endings_; }
  // The most cards the dealer takes after the up card (the hole included).
  int longest() const { return longest_; }
  int up() const { return up_; }

 private:
  DealerTable(int up, const DealerRule& rule);
  void extend(const DealerRule& rule, Hand dealer, std::array<std::uint8_t, 11>& count, int cards,
              int hole);

  std::vector<Ending> endings_;
  std::map<std::uint64_t, std::size_t> index_;  // each composition's ending, while building
  int up_;
  int longest_ = 0;
};

// The dealer's play from a hand already drawing (the hole turned), as a table of the same kind:
// every set of cards still to draw with which the hand ends, with its number of orders. After
// a reshuffle in the dealer's draws the pack is full again and cannot reshuffle twice: the
// outcomes from there are one pass over the table, where the recursion would follow every
// order through a pack met once.
class DrawTable {
 public:
  // The table of a drawing hand under `rule`, built on first use and shared by every engine.
  static const DrawTable& of(const DealerRule& rule, const Hand& dealer);

  // The outcomes from `pack`, which must hold `longest()` cards or more.
  Outcomes outcomes(const Pack& pack) const;
  int longest() const { return longest_; }

 private:
  DrawTable(const DealerRule& rule, const Hand& dealer);
  void extend(const DealerRule& rule, Hand dealer, std::array<std::uint8_t, 11>& count, int cards,
              std::map<std::uint64_t, std::size_t>& index);

  struct Set {
    double orders;
    int cards, outcome;
    int begin, end;  // its kinds in `steps_`, each as kind x 5 + count
  };
  std::vector<Set> sets_;
  std::vector<std::uint8_t> steps_;
  int longest_ = 0;
};

// The dealer's outcomes from a pack by the kind of the hole, before the hole's spread is
// known: [o][h] sums the sets of outcome `o` whose first card is of kind `h`, each as its
// orders times its falling products over (N - 1) (N - 2) ..., N the unseen cards. The outcomes
// under a spread of weights w are then sum over h of w_h [o][h], over the spread sum w_k n_k.
// A round reshuffles in a thousand ways, each with a spread of its own, and they meet the same
// packs again and again (some 30,000 packs for 800,000 looks at a late pair): this is what
// they can share.
using HoleOutcomes = std::array<std::array<double, 11>, 6>;

class WeightedDealer {
 public:
  // The sets' orders summed over the hole's kinds with the weights, for a spread that meets
  // many packs of its own (the prompt's): one pass a pack, in place of one for each kind.
  WeightedDealer(const DealerTable& table, const std::array<double, 11>& weight);

  // The dealer's outcomes from `unseen` (the hole among them), the hole spread by the weights.
  Outcomes outcomes(const Pack& unseen) const;

  struct Layout;
  static HoleOutcomes byHole(const Layout& layout, const Pack& unseen);
  static Outcomes weighed(const HoleOutcomes& byHole, const std::array<double, 11>& weight,
                          const Pack& unseen);

  // Where a count's falling product sits in the flat table `byHole` fills: kind x 5 + count.
  static constexpr int row = 5;
  // Each set written as its kinds from the ten down with their counts: the sets that begin
  // alike share the product of their beginning (all their kinds but the last), worked out
  // once per pack; a set then costs one product and one for each kind its hole can be, and
  // the sets are independent of each other, which lets the processor overlap them. For up
  // card 2: 1,700 sets, 300 beginnings.
  struct Layout {
    struct Beginning {
      int parent;  // the beginning one kind shorter; entry 0 is the empty one
      std::uint8_t at;
    };
    struct Term {
      const DealerTable::Ending* ending;
      std::uint16_t beginning;
      std::uint8_t at;
    };
    // A set's orders with its hole of one kind.
    struct HoleTerm {
      double orders;
      int term;
    };
    // The hole terms of one outcome, one number of cards (which share their scale) and one kind
    // of the hole: each sum is kept in registers.
    struct Group {
      int begin, end, outcome, cards, hole;
    };
    static constexpr std::size_t mostTerms = 4096;
    explicit Layout(const DealerTable& table);
    std::vector<Beginning> beginnings;
    std::vector<Term> terms;
    std::vector<HoleTerm> holeTerms;
    std::vector<Group> groups;      // over `holeTerms`
    std::vector<Group> termGroups;  // over `terms`, the hole's kind left open
    int longest;
  };
  static const Layout& layoutOf(const DealerTable& table);

 private:
  const Layout& layout_;
  std::vector<double> orders_;  // the weighed orders of each term
  std::array<double, 11> weight_;
};

}  // namespace blackjack::odds::detail
