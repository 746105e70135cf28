#include "coach/AdvicePanel.h"

#include <charconv>
#include <cmath>

namespace blackjack::coach {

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

void showAdvice(Aside& aside, const odds::Answer& answer) {
  aside.clear();
  aside.writeRow(1, "Gain moyen par mise", 7, 0);
  int row = 2;
  for (const odds::ChoiceValue& choice : answer.choices) {
    if (row > Aside::rows) break;
    std::string name = odds::choiceName(choice.choice);
    if (name.size() < 6) name.resize(6, ' ');
    const bool best = choice.choice == answer.best;
    const std::string text = (best ? "> " : "  ") + name + " " + signedValue(choice.value);
    aside.writeRow(row, text, best ? 0 : 7, best ? 7 : 0);
    ++row;
  }
}

}  // namespace blackjack::coach
