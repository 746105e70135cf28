// The table of the answers from a full pack, kept in the source, against the engine: worked out
// again here, every value must agree (to 1e-12, so that an engine summing in another order
// still passes), the chart to the last entry. Then the game's questions from a full pack read
// the table, and every other question still goes to the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "odds/FullPack.h"
#include "odds/Odds.h"
#include "odds/Study.h"

namespace blackjack::testing {
namespace {

using odds::Choice;
using odds::ChoiceValue;
using odds::Rank;
using odds::Situation;
using odds::detail::FullPackAnswers;
using odds::detail::OpeningValues;

constexpr double agreement = 1e-12;

int cores() {
  return std::max(1, int(std::thread::hardware_concurrency()));
}

// Worked out once for the whole file: tens of seconds of the engine on one core.
const FullPackAnswers& computed() {
  static const FullPackAnswers answers = odds::detail::computeFullPack(cores());
  return answers;
}

std::string nameOf(const OpeningValues& o) {
  return std::to_string(o.low) + "," + std::to_string(o.high) + " against " + std::to_string(o.up);
}

template <class Rows>
void expectSameRows(const char* what, const Rows& table, const Rows& engine) {
  for (std::size_t i = 0; i < table.size(); ++i) {
    for (std::size_t up = 0; up < table[i].size(); ++up) {
      EXPECT_EQ(table[i][up], engine[i][up])
          << what << " " << i << " against " << up << ": the table gives "
          << odds::choiceName(table[i][up]) << ", the engine " << odds::choiceName(engine[i][up]);
    }
  }
}

TEST(FullPackTable, HoldsWhatTheEngineWorksOut) {
#if defined(__SANITIZE_ADDRESS__)
  // Five minutes of CPU under the sanitizers, for the same engine code that the tests below and
  // the enumeration run there too; the plain build works the whole table out.
  GTEST_SKIP() << "the whole table is worked out again in the plain build only";
#endif
  const FullPackAnswers& table = odds::detail::fullPackAnswers();
  const FullPackAnswers& engine = computed();

  expectSameRows("hard", table.study.chart.hard, engine.study.chart.hard);
  expectSameRows("soft", table.study.chart.soft, engine.study.chart.soft);
  expectSameRows("pair", table.study.chart.pair, engine.study.chart.pair);
  EXPECT_NEAR(table.study.bestReturn, engine.study.bestReturn, agreement);
  EXPECT_NEAR(table.study.chartReturn, engine.study.chartReturn, agreement);

  ASSERT_EQ(table.openings.size(), engine.openings.size());
  for (std::size_t i = 0; i < table.openings.size(); ++i) {
    const OpeningValues& t = table.openings[i];
    const OpeningValues& e = engine.openings[i];
    ASSERT_EQ(nameOf(t), nameOf(e)) << "the table's openings are in another order";
    EXPECT_NEAR(t.carte, e.carte, agreement) << "Carte, " << nameOf(t);
    EXPECT_NEAR(t.doubler, e.doubler, agreement) << "Doubler, " << nameOf(t);
    EXPECT_NEAR(t.paires, e.paires, agreement) << "Paires, " << nameOf(t);
    EXPECT_NEAR(t.rester, e.rester, agreement) << "Rester, " << nameOf(t);
  }
}

Situation opening(Rank up, Rank first, Rank second) {
  Situation s;
  s.dealerUp = up;
  s.hand = {first, second};
  return s;
}

struct Question {
  const char* name;
  Situation situation;
};

void PrintTo(const Question& q, std::ostream* out) {
  *out << q.name;
}

void expectSameValues(const std::vector<ChoiceValue>& asked,
                      const std::vector<ChoiceValue>& engine) {
  ASSERT_EQ(asked.size(), engine.size());
  for (std::size_t i = 0; i < asked.size(); ++i) {
    EXPECT_EQ(odds::choiceName(asked[i].choice), std::string(odds::choiceName(engine[i].choice)));
    EXPECT_NEAR(asked[i].value, engine[i].value, agreement) << odds::choiceName(engine[i].choice);
  }
}

// Questions from a full pack, read from the table: their choices and values are the engine's,
// whatever the ranks (the table goes by what the cards score) and their order.
class FromTheTable : public ::testing::TestWithParam<Question> {};

TEST_P(FromTheTable, AnswersAsTheEngine) {
  const Situation& s = GetParam().situation;
  ASSERT_TRUE(odds::detail::fullPackValues(s, odds::Method{}));
  expectSameValues(odds::evaluate(s).choices,
                   odds::detail::valuesByEngine(s, odds::Method{true, cores()}));
}

INSTANTIATE_TEST_SUITE_P(
    OpeningsOfAFullPack, FromTheTable,
    ::testing::Values(Question{"ten and jack against a ten: no split", opening(10, 10, 11)},
                      Question{"two queens against a 6: a split", opening(6, 12, 12)},
                      Question{"king then 5 against a 9", opening(9, 13, 5)},
                      Question{"two aces against an ace", opening(1, 1, 1)},
                      Question{"ace then 7 against a king", opening(13, 1, 7)},
                      Question{"2,2 against an ace", opening(1, 2, 2)}));

// Every other question goes to the engine: each of these would read a wrong entry if the
// table were taken for it.
class ToTheEngine : public ::testing::TestWithParam<Question> {};

TEST_P(ToTheEngine, IsNotReadFromTheTable) {
  const Situation& s = GetParam().situation;
  ASSERT_FALSE(odds::problem(s));
  EXPECT_FALSE(odds::detail::fullPackValues(s, odds::Method{}));
  expectSameValues(odds::evaluate(s).choices,
                   odds::detail::valuesByEngine(s, odds::Method{true, cores()}));
}

Situation withGone(Situation s, Rank rank) {
  ++s.gone[rank];
  return s;
}

Situation afterSplit(Rank up, std::vector<Rank> hand, std::vector<Rank> other) {
  Situation s = opening(up, hand[0], hand[1]);
  s.hand = std::move(hand);
  s.otherHand = std::move(other);
  s.splitSecondHand = s.otherHand.size() > 1;
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    NotAnOpeningOfAFullPack, ToTheEngine,
    ::testing::Values(Question{"one card gone", withGone(opening(6, 10, 2), 5)},
                      Question{"three cards",
                               [] {
                                 Situation s = opening(6, 2, 3);
                                 s.hand.push_back(4);
                                 return s;
                               }()},
                      Question{"the first hand of a split", afterSplit(7, {8, 3}, {8})},
                      Question{"the second hand of a split", afterSplit(7, {8, 3}, {8, 10})}));

// The insurance question weighs the best value at "JOUEZ", read from the table. Without the
// reshuffle the engine answers, with the same values from a full pack: nothing is gone, so a
// reshuffle would give nothing back.
TEST(FullPackTable, AnswersInsuranceAsTheEngine) {
  for (Rank low = 2; low <= 10; ++low) {
    for (Rank high = low; high <= 10; ++high) {
      Situation s = opening(1, low, high);
      s.at = odds::Moment::insurance;
      SCOPED_TRACE(std::to_string(low) + "," + std::to_string(high) + " against an ace");
      expectSameValues(odds::evaluate(s).choices,
                       odds::evaluate(s, odds::Method{false, cores()}).choices);
    }
  }
}

TEST(FullPackTable, StudiesOnlyAFullPack) {
  const odds::Study table = odds::detail::fullPackAnswers().study;
  const odds::Study full = odds::studyPack(odds::RankCounts{}, 1);
  EXPECT_EQ(full.bestReturn, table.bestReturn);
  EXPECT_EQ(full.chartReturn, table.chartReturn);

  odds::RankCounts gone{};
  gone[5] = 1;
  const odds::Study less = odds::studyPack(gone, cores());
  EXPECT_NE(less.bestReturn, table.bestReturn);
  EXPECT_NE(less.chartReturn, table.chartReturn);
}

}  // namespace
}  // namespace blackjack::testing
