/*
 * Answers a two-card hand met from a full pack by looking its values up instead of working them
 * out. The stored source is unpacked once into a chart, its returns and a list of openings. A
 * lookup reduces the situation to three kinds and scans that list; whatever it does not cover
 * gives nullopt, so the caller needs another way to the values.
 */
#include "odds/FullPack.h"

#include <algorithm>

#include "odds/Pack.h"
#include "rules/Settlement.h"

namespace blackjack::odds::detail {

namespace {

FullPackAnswers fromSource(const FullPackSource& source) {
  FullPackAnswers answers;
  Chart& chart = answers.study.chart;
  // Each row is copied one place in: its first entry lands in column 1, and column 0 keeps its
  // default. The copy checks no bounds, so a row must fit in the columns left.
  for (const ChartRow& row : source.hard)
    std::copy(row.againstUp.begin(), row.againstUp.end(), chart.hard[row.index].begin() + 1);
  for (const ChartRow& row : source.soft)
    std::copy(row.againstUp.begin(), row.againstUp.end(), chart.soft[row.index].begin() + 1);
  for (const ChartRow& row : source.pair)
    std::copy(row.againstUp.begin(), row.againstUp.end(), chart.pair[row.index].begin() + 1);
  answers.study.bestReturn = source.bestReturn;
  answers.study.chartReturn = source.chartReturn;
  answers.openings.assign(source.openings.begin(), source.openings.end());
  return answers;
}

bool fromFullPack(const Situation& s) {
  return std::all_of(s.gone.begin(), s.gone.end(), [](int n) { return n == 0; });
}

}  // namespace

// Built at the first call, once even if several threads arrive together.
const FullPackAnswers& fullPackAnswers() {
  static const FullPackAnswers answers = fromSource(fullPackSource);
  return answers;
}

std::optional<std::vector<ChoiceValue>> fullPackValues(const Situation& s, const Method& method) {
  // Without a reshuffle the values from a full pack are the same (nothing gone, nothing to
  // give back), but the model asked for is the engine's to answer.
  if (!method.reshuffle || !fromFullPack(s) || s.hand.size() != 2 || !s.otherHand.empty() ||
      s.splitSecondHand) {
    return std::nullopt;
  }
  const int up = kindOf(s.dealerUp);
  // Sorted to match the openings, so the order of the cards does not matter: kinds 10 and 3 give
  // low 3, high 10, as 3 and 10 do.
  const int low = std::min(kindOf(s.hand[0]), kindOf(s.hand[1]));
  const int high = std::max(kindOf(s.hand[0]), kindOf(s.hand[1]));
  const std::vector<OpeningValues>& openings = fullPackAnswers().openings;
  const auto found = std::find_if(openings.begin(), openings.end(), [&](const OpeningValues& o) {
    return o.up == up && o.low == low && o.high == high;
  });
  if (found == openings.end()) return std::nullopt;
  std::vector<ChoiceValue> values{{Choice::carte, found->carte}, {Choice::doubler, found->doubler}};
  // The split's value is read for a pair alone.
  if (isPair(s.hand[0], s.hand[1])) values.push_back({Choice::paires, found->paires});
  values.push_back({Choice::rester, found->rester});
  return values;
}

}  // namespace blackjack::odds::detail
