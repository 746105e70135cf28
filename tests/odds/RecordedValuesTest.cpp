// The engine's values on a fixed list of situations, against those it gave before its memories
// and threads were reworked: every choice's value and every choice's endings, with and without
// the reshuffle, to 1e-12. Each change to how the engine works must leave its figures where
// they were; a change to what they mean (the rules) rewrites the file on purpose.
//
// ODDS_RECORD=path writes the figures of the engine as it is to `path` in place of comparing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "odds/Odds.h"

namespace blackjack::odds {
namespace {

struct Case {
  std::string name;
  Situation situation;
};

Situation at(Rank up, std::vector<Rank> hand, const std::vector<Rank>& gone = {}) {
  Situation s;
  s.dealerUp = up;
  s.hand = std::move(hand);
  for (Rank r : gone)
    ++s.gone[r];
  return s;
}

// `count` cards gone from earlier rounds, drawn from a shuffled pack without the round's own.
std::vector<Rank> goneDrawn(unsigned seed, int count, const Situation& round) {
  RankCounts left;
  left.fill(4);
  --left[round.dealerUp];
  for (Rank r : round.hand)
    --left[r];
  std::vector<Rank> pack;
  for (Rank r = 1; r <= 13; ++r)
    for (int i = 0; i < left[r]; ++i)
      pack.push_back(r);
  std::mt19937 random(seed);
  std::shuffle(pack.begin(), pack.end(), random);
  return {pack.begin(), pack.begin() + count};
}

Situation latePair(Rank up, Rank pair, int gone, unsigned seed) {
  Situation s = at(up, {pair, pair});
  for (Rank r : goneDrawn(seed, gone, s))
    ++s.gone[r];
  return s;
}

std::vector<Case> cases() {
  std::vector<Case> list = {
      {"full pack 10,10 against 10", at(10, {10, 10})},
      {"full pack 10,6 against 10", at(10, {10, 6})},
      {"full pack 1,7 against 9", at(9, {1, 7})},
      {"full pack 5,3,4 against 2", at(2, {5, 3, 4})},
      {"12 gone 9,2 against 1", at(1, {9, 2}, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})},
      {"30 gone 10,6 against 7", at(7, {10, 6}, goneDrawn(3, 30, at(7, {10, 6})))},
      {"38 gone 1,5 against 6", at(6, {1, 5}, goneDrawn(4, 38, at(6, {1, 5})))},
      {"late 9,9 against 7, 24 gone", latePair(7, 9, 24, 11)},
      // Late pairs whose refilled packs share spreads, and where the dealer's draws can meet a
      // reshuffle: what the threads work out apart from the prompts.
      {"late 8,8 against 2, 38 gone",
       at(2, {8, 8}, {6, 2,  8,  4,  1, 2, 3, 5,  12, 8,  12, 13, 9,  6, 13, 7, 4, 9, 5,
                      7, 13, 10, 11, 6, 5, 3, 11, 7,  13, 1,  3,  12, 1, 9,  1, 4, 4, 2})},
      {"late 12,12 against 1, 33 gone",
       at(1, {12, 12}, {9, 10, 6, 4, 5, 11, 7,  1, 1,  3, 1, 8,  5,  6, 10, 8, 9,
                        4, 7,  6, 3, 5, 11, 10, 2, 10, 3, 8, 12, 13, 7, 5,  4})},
      {"late 5,5 against 4, 21 gone",
       at(4, {5, 5}, {8, 1, 5, 10, 9, 2, 11, 8, 6, 12, 9, 1, 4, 13, 6, 10, 8, 4, 6, 13, 11})},
  };
  {
    Situation s = at(10, {7, 4}, goneDrawn(7, 30, at(10, {7, 7, 4})));
    s.otherHand = {7};
    list.push_back({"first hand of a split 7,4 against 10, 30 gone", s});
  }
  {
    Situation s = at(10, {6, 10}, goneDrawn(5, 22, at(10, {6, 6, 10, 4, 5})));
    s.otherHand = {6, 4, 5};
    s.splitSecondHand = true;
    list.push_back({"second hand of a split, the first at 15", s});
  }
  {
    Situation s = at(5, {2, 9}, {1, 1, 3, 8, 12});
    s.otherHand = {2, 9, 10};
    s.splitSecondHand = true;
    s.otherHandDoubled = true;
    list.push_back({"second hand of a split, the first doubled", s});
  }
  {
    Situation s = at(1, {10, 9});
    s.at = Moment::insurance;
    list.push_back({"insurance 10,9 full pack", s});
  }
  {
    Situation s = at(1, {10, 10}, goneDrawn(6, 20, at(1, {10, 10})));
    s.at = Moment::insurance;
    list.push_back({"insurance 10,10, 20 gone", s});
  }
  return list;
}

// One line per figure: the case, the method, what is measured, the value.
std::vector<std::string> figuresOf(const Case& c) {
  std::vector<std::string> lines;
  char value[160];
  for (bool reshuffle : {true, false}) {
    Method method;
    method.reshuffle = reshuffle;
    method.threads = 2;
    const std::string prefix = c.name + (reshuffle ? " | reshuffle | " : " | no reshuffle | ");
    const Answer answer = evaluate(c.situation, method);
    for (const ChoiceValue& v : answer.choices) {
      std::snprintf(value, sizeof value, "%.17g", v.value);
      lines.push_back(prefix + choiceName(v.choice) + " | " + value);
      if (c.situation.at != Moment::play) continue;
      const Endings e = endingsOf(c.situation, v.choice, method);
      std::snprintf(value, sizeof value, "%.17g %.17g %.17g %.17g %.17g", e.five, e.win, e.loss,
                    e.tie, e.bust);
      lines.push_back(prefix + choiceName(v.choice) + " endings | " + value);
    }
  }
  return lines;
}

std::filesystem::path fixturePath() {
  return std::filesystem::path(__FILE__).parent_path() / "recorded_values.txt";
}

std::vector<double> numbersAfterLastBar(const std::string& line) {
  std::istringstream in(line.substr(line.rfind('|') + 1));
  std::vector<double> numbers;
  for (double x; in >> x;)
    numbers.push_back(x);
  return numbers;
}

TEST(RecordedValues, TheEngineGivesTheFiguresItGaveBefore) {
  std::vector<std::string> now;
  for (const Case& c : cases()) {
    ASSERT_FALSE(problem(c.situation)) << c.name << ": " << *problem(c.situation);
    for (std::string& line : figuresOf(c))
      now.push_back(std::move(line));
  }

  if (const char* record = std::getenv("ODDS_RECORD")) {
    std::ofstream out(record);
    for (const std::string& line : now)
      out << line << '\n';
    GTEST_SKIP() << "recorded to " << record;
  }

  std::ifstream in(fixturePath());
  ASSERT_TRUE(in) << fixturePath();
  std::vector<std::string> before;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) before.push_back(line);
  ASSERT_EQ(before.size(), now.size());
  for (std::size_t i = 0; i < now.size(); ++i) {
    const std::string label = now[i].substr(0, now[i].rfind('|'));
    ASSERT_EQ(before[i].substr(0, before[i].rfind('|')), label);
    const std::vector<double> was = numbersAfterLastBar(before[i]);
    const std::vector<double> is = numbersAfterLastBar(now[i]);
    ASSERT_EQ(was.size(), is.size()) << label;
    for (std::size_t k = 0; k < is.size(); ++k)
      EXPECT_NEAR(is[k], was[k], 1e-12) << label << " figure " << k;
  }
}

}  // namespace
}  // namespace blackjack::odds
