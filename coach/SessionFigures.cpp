/*
 * Counts what happens in the session and writes the report of it. Events are counted in inPlay
 * first, where the coach also puts its grades, and RoundEnded moves the whole of it into the
 * session's totals. A grade therefore has to be in before its round ends, or it goes to the next
 * one.
 */
#include "coach/SessionFigures.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/TableState.h"
#include "coach/AdvicePanel.h"
#include "display/NumberText.h"

namespace blackjack::coach {

namespace {

// An amount in bets as the report writes it: "0.142 mise", "2.500 mises" (the plural from two
// on, as it is written).
std::string inBets(double value) {
  // Rounded to thousandths before the test, to agree with the three decimals printed: 1.9996
  // becomes 2000 and takes the plural, 1.9994 becomes 1999 and does not.
  const bool several = std::round(std::fabs(value) * 1000) >= 2000;
  // substr(1) drops the sign that signedValue() puts in front.
  return signedValue(value).substr(1) + (several ? " mises" : " mise");
}

}  // namespace

// A new counter in Tally needs its line here too: inPlay is emptied after each add, so a field
// left out would never reach the totals.
void Tally::add(const Tally& more) {
  rounds += more.rounds;
  handsWon += more.handsWon;
  handsLost += more.handsLost;
  handsTied += more.handsTied;
  naturals += more.naturals;
  dealerNaturals += more.dealerNaturals;
  doubles += more.doubles;
  splits += more.splits;
  insurancesTaken += more.insurancesTaken;
  insurancesWon += more.insurancesWon;
  fiveCardWins += more.fiveCardWins;
  decisionsOffBest += more.decisionsOffBest;
  expectedGivenAway += more.expectedGivenAway;
  decisionsNotGraded += more.decisionsNotGraded;
  questionsUnanswered += more.questionsUnanswered;
}

void SessionFigures::happened(const RoundEvent& event) {
  // The session inherits the same counter names, so the counts go through `round`; a bare
  // ++doubles would reach the finished totals before the round is over.
  Tally& round = inPlay;
  std::visit(Overloaded{
                 [&round](const Natural& natural) {
                   ++(natural.hand == dealerHand ? round.dealerNaturals : round.naturals);
                 },
                 [&round](const InsuranceSettled& insurance) {
                   round.insurancesTaken += insurance.taken ? 1 : 0;
                   round.insurancesWon += insurance.won ? 1 : 0;
                 },
                 [&round](const Doubled&) { ++round.doubles; },
                 [&round](const PairSplit&) { ++round.splits; },
                 [&round](const FiveCardWin&) { ++round.fiveCardWins; },
                 [&round](const HandSettled& hand) {
                   switch (hand.result) {
                     case HandResult::win:
                       ++round.handsWon;
                       break;
                     case HandResult::loss:
                       ++round.handsLost;
                       break;
                     case HandResult::tie:
                       ++round.handsTied;
                       break;
                   }
                 },
                 [this](const RoundEnded& end) {
                   // Counted in inPlay before the add, which carries it over; the reset then keeps
                   // this round from being added again with the next.
                   ++inPlay.rounds;
                   add(inPlay);
                   inPlay = {};
                   // The balances the player is shown: at the end of each round, on the next
                   // bet prompt.
                   balance = end.balance;
                   // Both start at 0: after balances of -10 and -25 the best is still 0 and the
                   // worst -25.
                   bestBalance = std::max(bestBalance, balance);
                   worstBalance = std::min(worstBalance, balance);
                 },
                 [](const auto&) {},
             },
             event);
}

std::string SessionFigures::report(bool coached) const {
  const auto n = [](int count) { return std::to_string(count); };
  std::string out;
  out += "Tours joues : " + n(rounds) + "\n";
  out += "Mains gagnees : " + n(handsWon) + ", perdues : " + n(handsLost) +
         ", egalites : " + n(handsTied) + "\n";
  out += "Blackjacks : " + n(naturals) + " pour vous, " + n(dealerNaturals) + " pour moi\n";
  out += "Doubles : " + n(doubles) + ", paires separees : " + n(splits) + "\n";
  out += "Assurances prises : " + n(insurancesTaken) + ", gagnees : " + n(insurancesWon) + "\n";
  out += "Gains a 5 cartes : " + n(fiveCardWins) + "\n";
  out += "Resultat net : " + signedNumber(balance) + "\n";
  out += "Meilleur solde : " + signedNumber(bestBalance) +
         ", pire solde : " + signedNumber(worstBalance) + "\n";
  if (coached) {
    out += "Decisions moins bonnes que le conseil : " + n(decisionsOffBest) +
           ", gain perdu : " + inBets(expectedGivenAway) + "\n";
    // One non-zero count is enough to print both, so the other may read 0.
    if (decisionsNotGraded > 0 || questionsUnanswered > 0) {
      out += "Decisions prises avant le conseil : " + n(decisionsNotGraded) +
             ", questions sans conseil : " + n(questionsUnanswered) + "\n";
    }
  }
  return out;
}

}  // namespace blackjack::coach
