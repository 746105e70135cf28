// The sessions kept between games on a real terminal: the session's line rewritten at every
// round's end and read back by --history, a game cut short by Ctrl-C or kill -9 keeping every
// finished round, two games at once keeping a line each, a history that cannot be read set
// aside, one that cannot be written never stopping the game, and --continue.

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CoachPanel.h"
#include "CommandRun.h"
#include "GameScreen.h"
#include "RoundCheck.h"
#include "ScratchFolder.h"
#include "history/SessionLine.h"

namespace blackjack::e2e {
namespace {

using history::SessionLine;

const std::string kHistoryFile = "blackjack/history.tsv";
const std::string kHeader =
    "session\tdebut\ttours\tdepart\tnet\tmeilleur\tpire\tblackjacks\tdoubles\tpaires\t"
    "assurances\tecarts\tperdu\tsoldes";

// The game's environment with its history in `state`.
SessionOptions keptIn(const ScratchFolder& state) {
  SessionOptions options;
  std::erase_if(options.environment,
                [](const std::string& entry) { return entry.starts_with("XDG_STATE_HOME="); });
  options.environment.push_back("XDG_STATE_HOME=" + state.path().string());
  return options;
}

std::vector<SessionLine> sessionsIn(const ScratchFolder& state) {
  const std::string text = state.read(kHistoryFile);
  EXPECT_TRUE(text.starts_with(kHeader + "\n")) << text;
  return history::parseHistory(text).value_or(std::vector<SessionLine>{});
}

// The sessions once the last holds `rounds` rounds: the line is written beside the game, which
// does not wait for it, so it lands a moment after the next bet is asked for.
std::vector<SessionLine> sessionsWith(const ScratchFolder& state, int rounds) {
  const auto until = std::chrono::steady_clock::now() + kGenerousTimeout;
  for (;;) {
    const std::optional<std::vector<SessionLine>> sessions =
        history::parseHistory(state.read(kHistoryFile));
    const bool written = sessions && !sessions->empty() && sessions->back().rounds >= rounds;
    if (written || std::chrono::steady_clock::now() > until) return sessionsIn(state);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Bets in halves, the insurance taken every other time it comes, pairs split, doubles, and
// hands drawn to five cards.
RoundPlan planFor(int round) {
  static const char* const bets[] = {"10", "2.5", "40", "7.5"};
  static const std::vector<std::vector<std::string>> choices = {
      {"P", "C"}, {"C", "C", "C", "C"}, {"D"}, {"c", "c", "c", "c"}, {"p"}, {"C", "C", "C", "C"}};
  RoundPlan plan;
  plan.bet = bets[round % 4];
  plan.insurance = round % 2 == 0 ? "o" : "N";
  plan.choices = choices[round % choices.size()];
  plan.secondHandChoices = {"C"};
  return plan;
}

// What the player saw of a round that the history counts.
struct Counts {
  int naturals = 0, doubles = 0, splits = 0, insurances = 0, fiveCards = 0;
};

void count(const PlayedRound& round, Counts& counts) {
  const RoundPlay& play = round.play;
  if (play.split) ++counts.splits;
  if (play.doubled || play.secondDoubled) counts.doubles += play.doubled + play.secondDoubled;
  if (play.insuranceTaken) ++counts.insurances;
  if (!round.end) return;
  const std::vector<Card> hand = readHand(*round.end, 11);
  if (!play.split && hand.size() == 2 && handTotal(hand) == 21) ++counts.naturals;
  if (hand.size() >= 5 && handTotal(hand) <= 21) ++counts.fiveCards;
}

TEST(History, WrittenAfterEveryRoundAndReadBackByHistory) {
  const ScratchFolder state;
  GameSession game(3, keptIn(state));
  ASSERT_TRUE(game.start());
  EXPECT_FALSE(state.has(kHistoryFile)) << "nothing kept before a round ends";
  Ledger ledger;
  Counts counts;
  const int rounds = 150;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round + 1));
    count(playCheckedRound(game, planFor(round), ledger), counts);
    const std::vector<SessionLine> sessions = sessionsWith(state, round + 1);
    ASSERT_EQ(sessions.size(), 1u);
    const SessionLine& s = sessions[0];
    ASSERT_EQ(s.rounds, round + 1);
    ASSERT_EQ(s.balances.size(), static_cast<std::size_t>(round + 1));
    EXPECT_DOUBLE_EQ(s.balances.back(), ledger.balance);
    EXPECT_DOUBLE_EQ(s.net, ledger.balance);
    EXPECT_EQ(s.naturals, counts.naturals);
    EXPECT_EQ(s.doubles, counts.doubles);
    EXPECT_EQ(s.splits, counts.splits);
    EXPECT_EQ(s.insurances, counts.insurances);
    EXPECT_FALSE(s.offBest) << "the coach's counts only with --coach";
    if (::testing::Test::HasFailure()) return;
  }
  // The rounds held every kind the line counts.
  EXPECT_GT(counts.naturals, 0);
  EXPECT_GT(counts.splits, 0);
  EXPECT_GT(counts.insurances, 0);
  EXPECT_GT(counts.fiveCards, 0);

  // Ctrl-C in the middle of a round: the round in play is not counted.
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind != Prompt::bet) << "the round goes on";
  game.pty().send("\x03");
  EXPECT_EQ(game.pty().waitForExit(), 130);
  const std::vector<SessionLine> sessions = sessionsIn(state);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].rounds, rounds);

  const std::vector<std::string> environment = keptIn(state).environment;
  const CommandResult raw = runCommand(gameBinary(), {"--history", "--format", "tsv"}, environment);
  EXPECT_EQ(raw.status, 0);
  EXPECT_EQ(raw.out, state.read(kHistoryFile));
  const CommandResult shown = runCommand(gameBinary(), {"--history"}, environment);
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_TRUE(shown.out.starts_with("Debut            Tours      Net Meilleur     Pire  BJ Dbl"))
      << shown.out;
  EXPECT_NE(shown.out.find("\nTotal" + std::string(14, ' ') + std::to_string(rounds) + " "),
            std::string::npos)
      << shown.out;
  EXPECT_NE(shown.out.find("Sessions gardees : 1\n"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find("Solde tour par tour, 1 derniere session :\n"), std::string::npos);
}

TEST(History, KillNineMidRoundKeepsEveryFinishedRound) {
  const ScratchFolder state;
  GameSession game(2, keptIn(state));
  ASSERT_TRUE(game.start());
  Ledger ledger;
  for (int round = 0; round < 4; ++round)
    playCheckedRound(game, planFor(round + 3), ledger);
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind != Prompt::bet) << "the round goes on";
  game.pty().sendSignal(SIGKILL);
  EXPECT_EQ(game.pty().waitForExit(), 128 + SIGKILL);
  const std::vector<SessionLine> sessions = sessionsIn(state);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].rounds, 4);
  EXPECT_DOUBLE_EQ(sessions[0].balances.back(), ledger.balance);
  // The new text is written beside the file and renamed over it: nothing else is left behind.
  for (const auto& entry : std::filesystem::directory_iterator(state / "blackjack"))
    EXPECT_TRUE(entry.path().filename() == "history.tsv" ||
                entry.path().filename() == "history.tsv.lock")
        << entry.path();
}

TEST(History, TwoGamesAtOnceKeepALineEach) {
  const ScratchFolder state;
  GameSession first(4, keptIn(state));
  GameSession second(5, keptIn(state));
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(second.start());
  Ledger firstLedger, secondLedger;
  for (int round = 0; round < 3; ++round) {
    playCheckedRound(first, planFor(round), firstLedger);
    playCheckedRound(second, planFor(round + 1), secondLedger);
  }
  playCheckedRound(second, planFor(0), secondLedger);
  first.answer("FIN\r");
  second.answer("FIN\r");
  EXPECT_EQ(first.pty().waitForExit(), 0);
  EXPECT_EQ(second.pty().waitForExit(), 0);
  const std::vector<SessionLine> sessions = sessionsIn(state);
  ASSERT_EQ(sessions.size(), 2u);
  EXPECT_NE(sessions[0].id, sessions[1].id);
  EXPECT_EQ(sessions[0].rounds, 3);
  EXPECT_DOUBLE_EQ(sessions[0].balances.back(), firstLedger.balance);
  EXPECT_EQ(sessions[1].rounds, 4);
  EXPECT_DOUBLE_EQ(sessions[1].balances.back(), secondLedger.balance);
}

// How many times `needle` is on the screen.
int timesShown(const ScreenImage& screen, std::string_view needle) {
  int times = 0;
  for (int row = 1; row <= screen.rowCount(); ++row) {
    if (screen.rowText(row).find(needle) != std::string::npos) ++times;
  }
  return times;
}

TEST(History, AFileThatCannotBeReadIsSetAsideAndANewOneBegun) {
  const ScratchFolder state;
  std::filesystem::create_directories(state / "blackjack");
  state.write(kHistoryFile, "not a history\n");
  GameSession game(1, keptIn(state));
  ASSERT_TRUE(game.start());
  Ledger ledger;
  playCheckedRound(game, planFor(3), ledger);
  playCheckedRound(game, planFor(4), ledger);
  game.answer("FIN\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
  const std::vector<SessionLine> sessions = sessionsIn(state);
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].rounds, 2);
  std::vector<std::filesystem::path> aside;
  for (const auto& entry : std::filesystem::directory_iterator(state / "blackjack")) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("history-") && name.ends_with(".tsv")) aside.push_back(entry.path());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(state.read("blackjack/" + aside[0].filename().string()), "not a history\n");
  EXPECT_EQ(timesShown(game.screen(), "it was set aside as"), 1) << game.screen().dump();
}

TEST(History, AHistoryThatCannotBeWrittenNeverStopsTheGameAndIsToldOnce) {
  const ScratchFolder state;
  // The history's folder cannot be made: a file stands in its place (a read-only home does
  // the same, but not to a test run as root).
  state.write("blackjack", "");
  std::filesystem::permissions(
      state.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  GameSession game(1, keptIn(state));
  ASSERT_TRUE(game.start());
  Ledger ledger;
  for (int round = 0; round < 3; ++round)
    playCheckedRound(game, planFor(round + 3), ledger);
  game.answer("FIN\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
  std::filesystem::permissions(state.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(timesShown(game.screen(), "the history cannot be kept in"), 1) << game.screen().dump();
}

TEST(History, ContinueStartsFromTheBalanceTheLastSessionEndedWith) {
  const ScratchFolder state;
  std::filesystem::create_directories(state / "blackjack");
  state.write(kHistoryFile,
              kHeader + "\n" +
                  "1-1\t2026-12-24 10:00:00\t2\t0\t-5\t0\t-5\t0\t0\t0\t0\t-\t-\t5 -5\n" +
                  "2-2\t2026-12-24 11:00:00\t2\t0\t12.5\t12.5\t0\t1\t0\t0\t0\t-\t-\t"
                  "2.5 12.5\n");
  SessionOptions options = keptIn(state);
  GameSession game(
      blackjack::e2e::gameBinary(),
      [] {
        std::vector<std::string> arguments = gameArguments(1);
        arguments.push_back("--continue");
        return arguments;
      }(),
      options);
  ASSERT_TRUE(game.start());
  EXPECT_EQ(game.screen().text(21, 54, 26), balanceLine(12.5));
  Ledger ledger{12.5, 0};
  playCheckedRound(game, planFor(3), ledger);
  game.answer("FIN\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
  const std::vector<SessionLine> sessions = sessionsIn(state);
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_FLOAT_EQ(sessions[2].startBalance, 12.5f);
  EXPECT_DOUBLE_EQ(sessions[2].balances.back(), ledger.balance);
  EXPECT_DOUBLE_EQ(sessions[2].net, ledger.balance - 12.5);
}

TEST(History, WithTheCoachTheLineKeepsTheAnswersBelowTheAdvice) {
  const ScratchFolder state;
  SessionOptions options = keptIn(state);
  options.rows = 40;
  std::vector<std::string> arguments = gameArguments(7);
  arguments.insert(arguments.end(), {"--coach", "--stats"});
  GameSession game(gameBinary(), arguments, options);
  ASSERT_TRUE(game.start());
  // Standing on every hand, each time once the advice is in: some of those answers are below
  // it (an answer before the numbers would not be graded).
  for (int round = 0; round < 6; ++round) {
    game.bet("10");
    while (game.prompt() && game.prompt()->kind != Prompt::bet) {
      ASSERT_TRUE(game.pty().waitUntil(panelFilled({26, 1}), game.promptStep()).has_value())
          << game.screen().dump();
      game.answer("\r");
    }
  }
  game.bet("FIN");
  EXPECT_EQ(game.pty().waitForExit(), 0);
  const std::vector<SessionLine> sessions = sessionsIn(state);
  ASSERT_EQ(sessions.size(), 1u);
  ASSERT_TRUE(sessions[0].offBest && sessions[0].givenAway);
  // The same count as the figures printed after the game.
  const std::string said =
      "Decisions moins bonnes que le conseil : " + std::to_string(*sessions[0].offBest) +
      ", gain perdu : ";
  EXPECT_TRUE(game.screen().contains(said)) << game.screen().dump();
  EXPECT_GT(*sessions[0].offBest, 0);
  EXPECT_GT(*sessions[0].givenAway, 0);
}

TEST(History, TheHistoryCommandSaysWhatItCannotShow) {
  const struct {
    const char* why;
    std::function<void(const ScratchFolder&)> make;
    int status;
    std::string out, err;  // with the state folder's path in place of "@"
  } cases[] = {
      {"no history yet", [](const ScratchFolder&) {}, 0,
       "No session kept yet in @/blackjack/history.tsv.\n", ""},
      {"a file that is no history",
       [](const ScratchFolder& state) {
         std::filesystem::create_directories(state / "blackjack");
         state.write(kHistoryFile, "not a history\n");
       },
       1, "", "blackjack: @/blackjack/history.tsv is not a history this game can read\n"},
      {"a folder in the file's place",
       [](const ScratchFolder& state) {
         std::filesystem::create_directories(state / kHistoryFile);
       },
       1, "",
       "blackjack: the history cannot be read from @/blackjack/history.tsv: Is a directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const ScratchFolder state;
    c.make(state);
    const auto placed = [&](std::string text) {
      for (std::size_t at; (at = text.find('@')) != std::string::npos;)
        text.replace(at, 1, state.path().string());
      return text;
    };
    const CommandResult got = runCommand(gameBinary(), {"--history"}, keptIn(state).environment);
    EXPECT_EQ(got.status, c.status);
    EXPECT_EQ(got.out, placed(c.out));
    EXPECT_EQ(got.err, placed(c.err));
  }
}

// A history whose balance ends at its highest: the chart's last dot stands in the top row.
std::string risingHistory() {
  return kHeader + "\n" + "1-1\t2026-12-24 10:00:00\t2\t0\t10\t10\t-5\t0\t0\t0\t0\t-\t-\t-5 10\n";
}

TEST(History, OnATerminalTheChartIsAsWideAsItInTheTablesColours) {
  for (const bool noColour : {false, true}) {
    SCOPED_TRACE(noColour ? "NO_COLOR" : "colour");
    const ScratchFolder state;
    std::filesystem::create_directories(state / "blackjack");
    state.write(kHistoryFile, risingHistory());
    SessionOptions options = keptIn(state);
    options.rows = 40;
    options.columns = 100;
    if (noColour) options.environment.push_back("NO_COLOR=1");
    PtySession shown(gameBinary(), {"--history"}, options);
    ASSERT_EQ(shown.waitForExit(), 0);
    const ScreenImage screen = shown.screen();
    const int title = screen.find("Solde tour par tour, 1 derniere session :").row;
    ASSERT_GT(title, 0) << screen.dump();
    const int top = title + 1;
    EXPECT_EQ(screen.text(top, 1, 3), "+10");
    // The values in the panel's colours, the curve in the table's; nothing under NO_COLOR.
    const CellLook& label = screen.cell(top, 1);
    const CellLook& last = screen.cell(top, 99);
    EXPECT_NE(last.glyph, U' ') << screen.dump();
    EXPECT_EQ(screen.cell(top, 100).glyph, U' ');
    if (noColour) {
      EXPECT_EQ(label.shownBackground(), kDefaultColour);
      EXPECT_EQ(last.shownForeground(), kDefaultColour);
    } else {
      EXPECT_EQ(label.shownForeground(), 0);
      EXPECT_EQ(label.shownBackground(), 7);
      EXPECT_EQ(last.shownForeground(), 7);
      EXPECT_EQ(last.shownBackground(), 0);
    }
    // As tall as the terminal leaves room for, up to 12 rows: "-5" on the last.
    EXPECT_EQ(screen.text(top + 11, 1, 3), " -5");
  }
}

}  // namespace
}  // namespace blackjack::e2e
