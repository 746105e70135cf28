// The session's figures, printed below the table once the game ends: each checked against
// what the rounds played showed.

#include <signal.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "CoachPanel.h"
#include "GameSession.h"
#include "RoundCheck.h"
#include "ScratchFolder.h"
#include "SeedSearch.h"
#include "Settled.h"

namespace blackjack::e2e {
namespace {

struct Tally {
  int won = 0;
  int lost = 0;
  int tied = 0;
  int naturals = 0;
  int dealerNaturals = 0;
  int doubles = 0;
  int splits = 0;
  int insurancesTaken = 0;
  int insurancesWon = 0;
  int fiveCardWins = 0;
};

// What a round came to, read off its end as a player would: the banner of a natural, the
// five-card message, a dealer natural, else each hand against the dealer's total.
void count(const PlayedRound& round, Tally& t) {
  const ScreenImage& end = *round.end;
  const RoundPlay& play = round.play;
  t.doubles += (play.doubled ? 1 : 0) + (play.secondDoubled ? 1 : 0);
  t.splits += play.split ? 1 : 0;
  if (play.insuranceTaken) {
    ++t.insurancesTaken;
    t.insurancesWon += play.insuranceMessage.find("Gagne") != std::string::npos ? 1 : 0;
  }
  const std::vector<Card> dealer = readHand(end, 3);
  std::vector<std::vector<Card>> hands{readHand(end, 11)};
  if (play.split) hands.push_back(readHand(end, 19));
  if (!play.split && hands[0].size() == 2 && handTotal(hands[0]) == 21) {
    ++t.won;
    ++t.naturals;
  } else if (end.text(9, 12, 22) == "*Tu gagnes (5 cartes)*") {
    ++t.won;
    ++t.fiveCardWins;
  } else if (dealer.size() == 2 && handTotal(dealer) == 21) {
    ++t.lost;
    ++t.dealerNaturals;
  } else {
    const bool allBust = std::all_of(hands.begin(), hands.end(),
                                     [](const auto& hand) { return handTotal(hand) > 21; });
    for (const auto& hand : hands) {
      const int result = allBust ? -1 : outcome(handTotal(hand), handTotal(dealer));
      ++(result > 0 ? t.won : result < 0 ? t.lost : t.tied);
    }
  }
}

std::string signedMoney(double value) {
  std::string text = numberText(value);
  if (text.front() == ' ') text.erase(0, 1);
  return (value > 0 ? "+" : "") + text;
}

// The lines the game printed after the table, from the first figure on.
std::vector<std::string> figuresShown(const ScreenImage& screen) {
  std::vector<std::string> lines;
  const ScreenImage::Place first = screen.find("Tours joues");
  if (!first.found()) return lines;
  for (int row = first.row; row <= screen.rowCount(); ++row) {
    std::string line = screen.rowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    if (line.empty()) break;
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> withArguments(int seed, std::initializer_list<const char*> more) {
  std::vector<std::string> arguments = gameArguments(seed);
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

TEST(Stats, AfterFinTheFiguresAreThoseOfTheRoundsPlayed) {
  // With these plans this seed's rounds bring a natural each way, a split, a double, an
  // insurance won and a five-card win. A taller terminal: the figures come below the table
  // without scrolling it away.
  GameSession game(gameBinary(), withArguments(39, {"--stats"}), {40, 80});
  ASSERT_TRUE(game.start());
  const RoundPlan plans[] = {
      {"10", "O", {"D"}, {}}, {"20", "N", {"P", "C"}, {"C"}}, {"10", "O", {"C", "C"}, {}},
      {"15", "N", {}, {}},    {"10", "O", {"P", "D"}, {"D"}}, {"5", "N", {"C", "C", "C"}, {}},
      {"10", "O", {"D"}, {}}, {"10", "N", {"P"}, {}},
  };
  Tally expected;
  Ledger ledger;
  double best = 0;
  double worst = 0;
  for (const RoundPlan& plan : plans) {
    const PlayedRound round = playCheckedRound(game, plan, ledger);
    ASSERT_TRUE(round.end.has_value());
    count(round, expected);
    best = std::max(best, ledger.balance);
    worst = std::min(worst, ledger.balance);
  }
  game.bet("FIN");
  EXPECT_EQ(game.pty().waitForExit(), 0);

  const auto n = [](int value) { return std::to_string(value); };
  const std::vector<std::string> lines = {
      "Tours joues : " + n(std::size(plans)),
      "Mains gagnees : " + n(expected.won) + ", perdues : " + n(expected.lost) +
          ", egalites : " + n(expected.tied),
      "Blackjacks : " + n(expected.naturals) + " pour vous, " + n(expected.dealerNaturals) +
          " pour moi",
      "Doubles : " + n(expected.doubles) + ", paires separees : " + n(expected.splits),
      "Assurances prises : " + n(expected.insurancesTaken) +
          ", gagnees : " + n(expected.insurancesWon),
      "Gains a 5 cartes : " + n(expected.fiveCardWins),
      "Resultat net : " + signedMoney(ledger.balance),
      "Meilleur solde : " + signedMoney(best) + ", pire solde : " + signedMoney(worst),
  };
  EXPECT_EQ(figuresShown(game.screen()), lines) << game.screen().dump();
  // Below the table, which stays whole.
  EXPECT_EQ(game.screen().find("Tours joues").row, 26);
}

TEST(Stats, WithTheCoachTheyCountWhatTheAnswersGaveAway) {
  SeedSearch search([](GameSession& game) {
    game.bet("10");
    return game.prompt() && game.prompt()->kind == Prompt::jouez;
  });
  const std::optional<int> seed = search.seed(0);
  ASSERT_TRUE(seed.has_value());
  GameSession game(gameBinary(), withArguments(*seed, {"--coach", "--stats"}), {45, 80});
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.pty().waitUntil(panelFilled({26, 1}), game.promptStep()).has_value())
      << game.screen().dump();
  ASSERT_TRUE(settled(game.pty()));
  const std::optional<std::vector<AdviceRow>> advice = readPanel(game.screen(), {26, 1});
  ASSERT_TRUE(advice.has_value()) << game.screen().dump();
  // One answer, a stand: it gave away what the best choice was worth more.
  double best = -2;
  double stand = -2;
  for (const AdviceRow& row : *advice) {
    best = std::max(best, row.value);
    if (row.choice == "Rester") stand = row.value;
  }
  game.answer("\r");
  while (game.prompt() && game.prompt()->kind != Prompt::bet)
    game.answer("\r");
  game.bet("FIN");
  EXPECT_EQ(game.pty().waitForExit(), 0);

  const std::vector<std::string> lines = figuresShown(game.screen());
  ASSERT_EQ(lines.size(), 9u) << game.screen().dump();
  const std::string off = stand < best ? "1" : "0";
  const std::string prefix = "Decisions moins bonnes que le conseil : " + off + ", gain perdu : ";
  ASSERT_TRUE(lines[8].starts_with(prefix)) << lines[8];
  ASSERT_TRUE(lines[8].ends_with(" mise")) << lines[8];
  const double givenAway = std::stod(lines[8].substr(prefix.size()));
  EXPECT_NEAR(givenAway, best - stand, 0.001 + 1e-9);
  // Below the panel's place.
  EXPECT_EQ(game.screen().find("Tours joues").row, 34);
}

// A round left in its middle is no round played: the figures are those of the round before it
// alone, its balance included.
TEST(Stats, LeftByCtrlCTheyComeAfterTheTerminalIsGivenBackWithoutTheRoundInPlay) {
  SeedSearch search([](GameSession& game) {
    if (!playRound(game, RoundPlan{}).end) return false;
    game.bet("10");
    return game.prompt() && game.prompt()->kind != Prompt::bet;
  });
  const std::optional<int> seed = search.seed(0);
  ASSERT_TRUE(seed.has_value());
  GameSession game(gameBinary(), withArguments(*seed, {"--stats"}), {40, 80});
  ASSERT_TRUE(game.start());
  Ledger ledger;
  const PlayedRound first = playCheckedRound(game, RoundPlan{}, ledger);
  ASSERT_TRUE(first.end.has_value());
  Tally expected;
  count(first, expected);
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind != Prompt::bet);
  game.pty().send("\x03");
  EXPECT_EQ(game.pty().waitForExit(), 130);
  const std::vector<std::string> lines = figuresShown(game.screen());
  ASSERT_EQ(lines.size(), 8u) << game.screen().dump();
  EXPECT_EQ(lines[0], "Tours joues : 1");
  EXPECT_EQ(lines[1], "Mains gagnees : " + std::to_string(expected.won) +
                          ", perdues : " + std::to_string(expected.lost) +
                          ", egalites : " + std::to_string(expected.tied));
  EXPECT_EQ(lines[6], "Resultat net : " + signedMoney(ledger.balance));
  EXPECT_EQ(game.screen().find("Tours joues").row, 26);
  EXPECT_TRUE(game.terminal().cursorVisible());
}

// Whatever signal ends the game, sent by someone else or by a limit it ran into, the figures
// come once the terminal is given back, and the game then dies of that signal.
TEST(Stats, EverySignalThatEndsTheGameLeavesTheFiguresFirst) {
  for (int signal : {SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGPIPE, SIGXCPU, SIGRTMIN}) {
    SCOPED_TRACE(strsignal(signal));
    GameSession game(gameBinary(), withArguments(2, {"--stats"}), {40, 80});
    ASSERT_TRUE(game.start());
    game.pty().sendSignal(signal);
    EXPECT_EQ(game.pty().waitForExit(), 128 + signal);
    const std::vector<std::string> lines = figuresShown(game.screen());
    ASSERT_EQ(lines.size(), 8u) << game.screen().dump();
    EXPECT_EQ(game.screen().find("Tours joues").row, 26);
    EXPECT_TRUE(game.terminal().cursorVisible());
  }
}

// Left from the notice of a terminal too small, before any table was drawn: nothing to sum up.
TEST(Stats, LeftBeforeTheTableWasShownTheyAreNotPrinted) {
  SessionOptions options;
  options.rows = 20;
  options.columns = 70;
  GameSession game(gameBinary(), withArguments(2, {"--stats", "--no-resize"}), options);
  ASSERT_TRUE(game.pty().waitForText("Terminal trop petit"));
  game.pty().send("q");
  EXPECT_EQ(game.pty().waitForExit(), 0);
  EXPECT_FALSE(game.screen().contains("Tours joues")) << game.screen().dump();
}

// A game that could not take the terminal (here for want of descriptors) played no session:
// its one line says why, and no figures follow. Only the three standard descriptors are left
// open, whatever the test runner passed on, and one more may be opened: enough to load the
// libraries and the terminal's description, not for the signals' pipe.
TEST(Stats, AGameThatNeverStartedHasNoFigures) {
#ifdef BLACKJACK_SANITIZED_GAME
  GTEST_SKIP() << "the sanitizers' runtime needs descriptors of its own";
#endif
  const std::string script =
      "for f in /proc/self/fd/*; do n=${f##*/}; if [ \"$n\" -gt 2 ]; then eval \"exec $n>&-\"; "
      "fi; done; ulimit -n 4 && exec " +
      shellCommand(gameBinary(), withArguments(2, {"--stats"}));
  PtySession shell("/bin/bash", {"-c", script});
  EXPECT_EQ(shell.waitForExit(), 1);
  const ScreenImage shown = shell.screen();
  EXPECT_EQ(shown.text(1, 1, 11), "blackjack: ") << shown.dump();
  EXPECT_FALSE(shown.contains("Tours joues")) << shown.dump();
}

}  // namespace
}  // namespace blackjack::e2e
