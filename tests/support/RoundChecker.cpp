/*
 * Compares the game's state before and after a step and names the first rule that broke. before
 * keeps a copy of the state and the step about to run; after checks the console, the deck and the
 * totals as they now stand, and the balance against that copy. So before has to be called ahead of
 * each step that after judges. An empty text from a check means it found nothing.
 */
#include "support/RoundChecker.h"

#include <sstream>

#include "game/Game.h"

namespace blackjack::testing {

namespace {

int hardPoints(int rank) {
  return rank == 1 ? 1 : rank > 10 ? 10 : rank;
}

std::string checkConsole(const Console& console) {
  for (int r = 1; r <= Console::rows; ++r) {
    for (int c = 1; c <= Console::cols; ++c) {
      const Cell& cell = console.cell(r, c);
      if (cell.fg > 15 || cell.bg > 7) return "a cell's colours are out of range";
    }
  }
  if (console.row() < 1 || console.row() > Console::rows || console.col() < 1 ||
      console.col() > Console::cols) {
    return "the print position left the screen";
  }
  return {};
}

std::string checkDeck(const TableState& s) {
  if (s.drawMisses != 0) return "drawMisses is not 0 between draws";
  for (int slot = 1; slot <= deckSize; ++slot) {
    // Ranks run 1 to 13 and start over, so slot 14 is rank 1 again.
    if (s.deckRank[slot] != (slot - 1) % 13 + 1) return "a slot's rank changed";
    if (s.dealtInRound[slot] < 0 || s.dealtInRound[slot] > s.roundNumber) {
      return "a deal mark names a round not played";
    }
  }
  return {};
}

// An ace counts 1 in a hand's hard total and 10 more while soft, whatever hands a split made.
std::string checkTotals(const TableState& s) {
  int cards = 0;
  for (int slot = 1; slot <= deckSize; ++slot) {
    // Without the round test, marks of 0 would match round 0 and count undealt slots as dealt.
    if (s.roundNumber > 0 && s.dealtInRound[slot] == s.roundNumber) {
      cards += hardPoints(s.deckRank[slot]);
    }
  }
  int hands = 0;
  for (int hand : {dealerHand, secondHand, mainHand}) {
    if (s.softAces[hand] < 0) return "a negative soft-ace count";
    // An ace and a six held as 17 with one soft ace count 17 - 10 = 7, the same as 1 + 6. Only the
    // sum over the three hands is compared, so it does not matter which hand holds a card.
    hands += s.handTotal[hand] - 10 * s.softAces[hand];
  }
  if (hands != cards) {
    std::ostringstream out;
    out << "the hands total " << hands << " hard points, the cards of the round " << cards;
    return out.str();
  }
  return {};
}

std::string checkBalance(Step step, const TableState& was, const TableState& now) {
  const float delta = now.balance - was.balance;
  // Steps not named below must leave the balance as it was.
  bool ok = delta == 0;
  switch (step) {
    case Step::winHand:
      // Stake and hand index come from the earlier state, as they stood when the step began.
      ok = now.balance == was.balance + was.stake[was.handIndex];
      break;
    case Step::loseHand:
      ok = now.balance == was.balance - was.stake[was.handIndex];
      break;
    case Step::payBonus:
      // On a bet of 10 this is 20 with five or more cards, else 15.
      ok = now.balance == was.balance + (was.playerCardCount >= 5 ? 2.0f : 1.5f) * was.bet;
      break;
    case Step::offerInsurance:
      // Three outcomes pass: no change, a gain of the bet, or a loss of half of it.
      ok =
          ok || now.balance == was.balance + was.bet || now.balance == was.balance - 0.5f * was.bet;
      break;
    default:
      break;
  }
  if (ok) return {};
  std::ostringstream out;
  out << "the balance moved by " << delta << " in a step that settles nothing of that size";
  return out.str();
}

}  // namespace

void RoundChecker::before(const Game& game, Step step) {
  step_ = step;
  was_ = game.state;
}

std::string RoundChecker::after(const Game& game) const {
  for (const std::string& fault :
       {checkConsole(game.console), checkDeck(game.state), checkTotals(game.state),
        checkBalance(step_, was_, game.state)}) {
    if (!fault.empty()) return fault;
  }
  return {};
}

}  // namespace blackjack::testing
