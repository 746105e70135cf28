#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "odds/Odds.h"
#include "rules/Hand.h"
#include "simulation/Pack.h"

namespace blackjack::simulation {

// A hand of at most 11 cards (21 in aces and small cards); the dealer's as well. Its value is
// the rules' count, soft aces counted down as soon as the total passes 21.
struct Hand {
  std::array<int, 12> ranks{};
  std::size_t size = 0;
  HandValue value;
  int stake = 1;

  void add(int rank) {
    ranks[size++] = rank;
    value = softAcesCountedDown(withCard(value, rank));
  }
  int total() const { return value.total; }
  bool soft() const { return value.softAces > 0; }
  bool bust() const { return isBust(value.total); }
  std::vector<int> list() const { return {ranks.begin(), ranks.begin() + long(size)}; }
};

// A question of the round as the table asks it: at insurance, or at the prompt of `hand`.
struct Question {
  odds::Moment at = odds::Moment::play;
  int dealerUp = 0;
  const Hand& hand;
  bool canSplit = false;
  const Hand* finishedHand = nullptr;  // playing a split's second hand: the main hand, ended
  int pairWaiting = 0;                 // playing a split's main hand: the second hand's card
  const Pack& pack;
};

// Who answers the round's questions: at a prompt one of carte, doubler (played as carte past
// two cards), paires (played as carte where no split is allowed) and rester; at insurance
// assurance or sans assurance.
class Chooser {
 public:
  virtual ~Chooser() = default;
  virtual odds::Choice choose(const Question& question) = 0;
};

// How a round ended: every round is one of these five.
enum class Ending { natural, fiveCards, win, loss, tie };

struct RoundResult {
  double result = 0;  // the change of the balance, in bets
  Ending ending = Ending::tie;
  bool bust = false;  // a hand of the player went over 21
};

// One round at a flat bet of 1, from the bet to the settlement, as the table plays it.
RoundResult playRound(Pack& pack, Chooser& player, bool freshPack);

}  // namespace blackjack::simulation
