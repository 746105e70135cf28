#include "coach/AdvicePanel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/RankName.h"

namespace blackjack::coach {

namespace {

constexpr int titleRow = 3;

// Whether `value` can only come of a five-card win: without one, a hand alone never wins more
// than its bet, nor with insurance bought. After a split the value is the whole round's, both
// hands', and a double or a split stakes twice the bet: there it cannot tell.
bool onlyByFiveCards(const odds::Situation& situation, const odds::ChoiceValue& value) {
  if (!situation.otherHand.empty()) return false;
  if (value.choice == odds::Choice::doubler || value.choice == odds::Choice::paires) return false;
  return value.value > 1 + 1e-9;
}

std::string padded(std::string text, std::size_t width, bool toTheRight) {
  if (text.size() >= width) return text;
  const std::string blanks(width - text.size(), ' ');
  return toTheRight ? blanks + text : text + blanks;
}

}  // namespace

std::string signedValue(double value) {
  char digits[32];
  // Formatted without the locale: the table writes numbers with a point.
  const auto end =
      std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed, 3)
          .ptr;
  std::string text(1, std::signbit(value) ? '-' : '+');
  text.append(digits, end);
  return text;
}

void showHeading(Aside& aside, HandValue hand, odds::Rank dealerUp) {
  aside.clear();
  aside.writeRow(1, "Total " + std::to_string(hand.total) + (hand.softAces > 0 ? " souple" : ""), 7,
                 0);
  aside.writeRow(2, "Croupier : " + std::string(rankNames[dealerUp]), 7, 0);
}

void showWorking(Aside& aside, HandValue hand, const odds::Situation& situation) {
  showHeading(aside, hand, situation.dealerUp);
  aside.writeRow(titleRow, "Calcul en cours...", 7, 0);
}

void showAdvice(Aside& aside, HandValue hand, const odds::Situation& situation,
                const odds::Answer& answer) {
  showHeading(aside, hand, situation.dealerUp);
  aside.writeRow(titleRow, "Gain moyen par mise", 7, 0);
  std::size_t nameWidth = 0;
  std::size_t valueWidth = 0;
  bool byFiveCards = false;
  for (const odds::ChoiceValue& choice : answer.choices) {
    nameWidth = std::max(nameWidth, std::string(odds::choiceName(choice.choice)).size());
    valueWidth = std::max(valueWidth, signedValue(choice.value).size());
    byFiveCards = byFiveCards || onlyByFiveCards(situation, choice);
  }
  int row = titleRow + 1;
  for (const odds::ChoiceValue& choice : answer.choices) {
    if (row > Aside::rows) return;
    const bool best = choice.choice == answer.best;
    const std::string text = (best ? "> " : "  ") +
                             padded(odds::choiceName(choice.choice), nameWidth, false) + " " +
                             padded(signedValue(choice.value), valueWidth, true);
    aside.writeRow(row++, text, best ? 0 : 7, best ? 7 : 0);
  }
  if (byFiveCards) aside.writeRow(row, "5 cartes : gain double", 7, 0);
}

}  // namespace blackjack::coach
