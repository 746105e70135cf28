// The odds command as a library of its own: which command lines are its, and the texts of a
// simulation it prints, without the binary.

#include "app/odds/OddsCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/odds/SimulationText.h"
#include "lines/Lines.h"

namespace blackjack::app {
namespace {

TEST(OddsCommand, IsTheCommandWhereOddsComesBeforeAnyDoubleDash) {
  struct Case {
    std::vector<std::string_view> args;
    bool odds;
  };
  // An exact "--odds" counts at any position before a bare "--"; "--oddsx" shows that a longer
  // word starting the same way does not.
  const Case cases[] = {
      {{"--odds"}, true},        {{"--seed", "3", "--odds", "--chart"}, true},
      {{"--", "--odds"}, false}, {{"--seed", "3"}, false},
      {{"--oddsx"}, false},
  };
  // The failure message reads the first argument, so no case may have an empty list.
  for (const Case& c : cases)
    EXPECT_EQ(isOddsCommand(c.args), c.odds) << c.args.front();
}

using lines::linesOf;

TEST(OddsCommand, SimulationTextsKeepWithinEightyColumnsAndCountEveryRound) {
  simulation::Tally t;
  t.rounds = 1'000'000'000'000L;
  t.sum = 21'000'000'000;
  t.squares = 1.3e12;
  // Wins, losses, ties, naturals and fives add up to the rounds: 384 + 476 + 80 + 50 + 10 = 1000
  // billion; busts stay outside that sum.
  t.wins = 384'000'000'000L;
  t.losses = 476'000'000'000L;
  t.ties = 80'000'000'000L;
  t.naturals = 50'000'000'000L;
  t.fives = 10'000'000'000L;
  t.busts = 160'000'000'000L;
  const std::string text =
      setupText(t.rounds, false) + tallyText("Played by the chart:", t, 3600, 1024);
  // size() counts bytes, so a multibyte character would use up more than one of the 80.
  for (const std::string& line : linesOf(text))
    EXPECT_LE(line.size(), 80u) << line;
  // The mean per round, 21 billion / 1000 billion = 0.021, with its sign and six decimals.
  EXPECT_NE(text.find("+0.021000"), std::string::npos) << text;
  EXPECT_NE(tallyText("Played by the chart:", simulation::Tally{}, 0, 1).find("no round played"),
            std::string::npos);
}

}  // namespace
}  // namespace blackjack::app
