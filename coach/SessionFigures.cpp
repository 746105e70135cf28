#include "coach/SessionFigures.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "coach/AdvicePanel.h"
#include "display/NumberText.h"

namespace blackjack::coach {

namespace {

bool tookInsurance(const TableState& s) {
  return s.insuranceOffered == 1 && (s.keyText.code == 'O' || s.keyText.code == 'o');
}

// A balance as the table writes it, with its sign: "+12.5", "-5", "0".
std::string money(float value) {
  const std::string shown = formatNumber(value);
  const std::string_view digits = std::string_view(shown).substr(shown.starts_with(' ') ? 1 : 0);
  std::string text(value > 0 ? "+" : "");
  text.append(digits);
  return text;
}

}  // namespace

void SessionFigures::stepRan(const TableState& s, Step step, Step next, float balanceBefore) {
  switch (step) {
    case Step::promptBet:
      if (next == Step::openingDeal) ++rounds;
      break;
    case Step::payBonus:
      ++handsWon;
      ++(s.playerCardCount >= 5 ? fiveCardWins : naturals);
      break;
    case Step::offerInsurance:
      if (tookInsurance(s)) {
        ++insurancesTaken;
        if (s.balance > balanceBefore) ++insurancesWon;
      }
      break;
    case Step::dealerNaturalCheck:
      if (next == Step::loseHand) ++dealerNaturals;
      break;
    case Step::playerPrompt:
      if (next == Step::splitHands) ++splits;
      if (next == Step::nextPlayerCard && s.action == Action::doubleDown) ++doubles;
      break;
    case Step::settleHand:
      if (next == Step::afterSettlement) ++handsTied;
      break;
    case Step::winHand:
      ++handsWon;
      break;
    case Step::loseHand:
      ++handsLost;
      break;
    default:
      break;
  }
  balance = s.balance;
  // The balances the player is shown: at the end of each round, on the next bet prompt.
  if (step == Step::endRound) {
    bestBalance = std::max(bestBalance, balance);
    worstBalance = std::min(worstBalance, balance);
  }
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
  out += "Resultat net : " + money(balance) + "\n";
  out += "Meilleur solde : " + money(bestBalance) + ", pire solde : " + money(worstBalance) + "\n";
  if (coached) {
    out += "Decisions moins bonnes que le conseil : " + n(decisionsOffBest) +
           ", gain moyen perdu : " + signedValue(expectedGivenAway).substr(1) + " mise\n";
    if (decisionsNotGraded > 0 || questionsUnanswered > 0) {
      out += "Decisions prises avant le conseil : " + n(decisionsNotGraded) +
             ", questions sans conseil : " + n(questionsUnanswered) + "\n";
    }
  }
  return out;
}

}  // namespace blackjack::coach
