// The balance chart, cell for cell, and the table of sessions with its totals.

#include <gtest/gtest.h>

#include "history/BalanceChart.h"
#include "history/HistoryTable.h"

namespace blackjack::history {
namespace {

SessionLine session(std::string started, float start, std::vector<float> balances) {
  SessionLine s;
  s.id = started;
  s.started = std::move(started);
  s.startBalance = start;
  s.rounds = static_cast<int>(balances.size());
  s.net = balances.back() - start;
  s.best = std::max(start, *std::max_element(balances.begin(), balances.end()));
  s.worst = std::min(start, *std::min_element(balances.begin(), balances.end()));
  s.balances = std::move(balances);
  return s;
}

TEST(BalanceChart, EachSessionGoesOnFromWhereTheOneBeforeEnded) {
  // The second started at 0, the third took the second's end over with --continue.
  const std::vector<SessionLine> sessions{session("a", 0, {10, 5}), session("b", 0, {-5}),
                                          session("c", -5, {0, 2.5})};
  EXPECT_EQ(balanceRun(sessions), (std::vector<float>{0, 10, 5, 0, 5, 7.5}));
}

TEST(BalanceChart, DrawsTheLineInBrailleCellForCell) {
  // Five points over 5 cells of 2 x 4 dots, spread over the width: the dots between two
  // points on the line that joins them, and each dot joined to the one before.
  ChartLook look;
  look.width = 8;
  look.height = 2;
  EXPECT_EQ(balanceChart({0, 4, 0, -3, 4}, look),
            "+4 \u28A0\u281F\u28C6 \u28F8\n"
            "-3 \u2809 \u2818\u2826\u2807\n");
}

TEST(BalanceChart, DrawsAStarACellWithoutUtf8AndColoursOnlyWhenAsked) {
  ChartLook look;
  look.width = 10;
  look.height = 5;
  look.braille = false;
  // Seven points over 7 cells: one a cell, 0 written at its row.
  EXPECT_EQ(balanceChart({0, 2, 4, 4, 2, 0, -4}, look),
            "+4   ***  \n"
            "    ** ** \n"
            " 0 **   **\n"
            "         *\n"
            "-4       *\n");
  look.colour = true;
  const std::string coloured = balanceChart({0, 1}, look);
  EXPECT_TRUE(coloured.starts_with("\x1b[30;47m")) << coloured;
  EXPECT_NE(coloured.find("\x1b[37;40m"), std::string::npos);
  EXPECT_TRUE(coloured.ends_with("\x1b[0m\n"));
}

TEST(SessionTable, ListsTheLastSessionsAndTotalsThemAll) {
  std::vector<SessionLine> sessions{session("2026-12-24 10:00:00", 0, {10, -5}),
                                    session("2026-12-24 11:00:00", 0, {2.5}),
                                    session("2026-12-25 09:30:12", 2.5, {500, 1002.5})};
  sessions[0].naturals = 1;
  sessions[1].splits = 2;
  sessions[2].insurances = 1;
  sessions[2].offBest = 3;
  sessions[2].givenAway = 0.25;
  EXPECT_EQ(sessionTable(sessions, 2),
            "Debut            Tours      Net Meilleur     Pire  BJ Dbl Pai Ass Ecarts  Perdu\n"
            "2026-12-24 11:00     1     +2.5     +2.5        0   0   0   2   0      -      -\n"
            "2026-12-25 09:30     2    +1000  +1002.5     +2.5   0   0   0   1      3  0.250\n"
            "Total                5   +997.5  +1002.5       -5   1   0   2   1      3  0.250\n"
            "Sessions gardees : 3\n");
}

}  // namespace
}  // namespace blackjack::history
