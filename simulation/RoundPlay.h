#pragma once

// The round itself, for any player: the simulation's own players are known here, so that their
// choices are read without a call through the Chooser.

#include "rules/Dealer.h"
#include "rules/Settlement.h"
#include "simulation/Round.h"

namespace blackjack::simulation {

namespace detail {

template <typename Player>
class Round {
 public:
  Round(Pack& pack, Player& player) : pack_(pack), player_(player) {}

  RoundResult play() {
    up_ = drawRank();
    hole_ = drawRank();
    Hand main;
    main.add(drawRank());
    main.add(drawRank());
    RoundResult r;
    r.result = settle(main);
    r.bust = bust_;
    if (natural_) {
      r.ending = Ending::natural;
    } else if (five_) {
      r.ending = Ending::fiveCards;
    } else if (r.result > 0) {
      r.ending = Ending::win;
    } else if (r.result < 0) {
      r.ending = Ending::loss;
    }
    return r;
  }

 private:
  int drawRank() { return rankOfSlot(pack_.draw()); }

  double settle(Hand& main) {
    if (isNatural(main.value)) {
      natural_ = true;
      return naturalPaid;
    }
    Hand dealer;
    dealer.add(up_);
    dealer.add(hole_);
    const bool dealerNatural = isNatural(dealer.value);
    double result = 0;
    if (isAce(up_) && ask(odds::Moment::insurance, main, false) == odds::Choice::assurance)
      result += dealerNatural ? insuranceWonPaid : insuranceLostPaid;
    if (dealerNatural) return result + stakePaid(HandResult::loss) * main.stake;

    Hand second;
    bool split = false;
    if (!playHand(main, nullptr, split, second)) return result + fiveCardsPaid;
    bust_ = main.bust();
    // A five-card second hand leaves a bust first hand unsettled, but it went over 21 all the
    // same.
    if (split && !playHand(second, &main, split, second)) return result + fiveCardsPaid;
    bust_ = bust_ || (split && second.bust());

    // A bust main hand is lost without the dealer playing, unless a split's second hand
    // stands.
    const bool anyStands = !main.bust() || (split && !second.bust());
    HandValue dealerFinal = dealer.value;
    if (anyStands) dealerFinal = playDealer(dealer.value, [this] { return drawRank(); });
    result += pay(main, dealerFinal.total);
    if (split) result += pay(second, dealerFinal.total);
    return result;
  }

  static double pay(const Hand& h, int dealerTotal) {
    return stakePaid(blackjack::settle(h.total(), dealerTotal)) * h.stake;
  }

  // Plays one hand to its end; false when five cards under 21 won the round at once. The
  // main hand may split: `second` then holds the pair's second card and its own card comes
  // after the main hand ends.
  bool playHand(Hand& hand, const Hand* finished, bool& split, Hand& second) {
    if (hand.size == 1) hand.add(drawRank());
    for (;;) {
      const bool canSplit = maySplit(split, int(hand.size)) && isPair(hand.ranks[0], hand.ranks[1]);
      const odds::Choice c = ask(odds::Moment::play, hand, canSplit, finished);
      if (c == odds::Choice::paires && canSplit) {
        split = true;
        pairWaiting_ = hand.ranks[1];
        second = Hand{};
        second.add(hand.ranks[1]);
        Hand kept;
        kept.add(hand.ranks[0]);
        hand = kept;
        hand.add(drawRank());
        continue;
      }
      if (c == odds::Choice::rester) return true;
      const bool doubled = c == odds::Choice::doubler && mayDouble(int(hand.size));
      if (doubled) hand.stake = 2;
      hand.add(drawRank());
      if (hand.bust() || doubled) return true;
      if (winsOnFiveCards(int(hand.size), hand.total())) {
        five_ = true;
        return false;
      }
    }
  }

  odds::Choice ask(odds::Moment at, const Hand& hand, bool canSplit,
                   const Hand* finished = nullptr) {
    const Question q{.at = at,
                     .dealerUp = up_,
                     .hand = hand,
                     .canSplit = canSplit,
                     .finishedHand = finished,
                     .pairWaiting = finished ? 0 : pairWaiting_,
                     .pack = pack_};
    return player_.choose(q);
  }

  Pack& pack_;
  Player& player_;
  int up_ = 0, hole_ = 0;
  bool natural_ = false, five_ = false, bust_ = false;
  int pairWaiting_ = 0;
};

}  // namespace detail

template <typename Player>
RoundResult playRoundBy(Pack& pack, Player& player, bool freshPack) {
  pack.newRound(freshPack);
  return detail::Round<Player>(pack, player).play();
}

}  // namespace blackjack::simulation
