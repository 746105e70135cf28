// `blackjack --odds` as a user runs it, with no terminal: a situation's values on stdout, one
// tab-separated line per choice the game accepts then; an impossible situation refused with one
// line on stderr and status 2, a bad command line with that line and a pointer to the help;
// no memory, no thread or no room for the output told on one line with status 1.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <regex>

#include "CommandRun.h"
#include "GameSession.h"
#include "PtySession.h"
#include "ScratchFolder.h"
#include "lines/Lines.h"

namespace blackjack::e2e {
namespace {

const std::vector<std::string> environment = {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"};

CommandResult odds(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--odds");
  return runCommand(gameBinary(), arguments, environment);
}

// The command run by a shell that first runs `prelude` (a limit, a redirection of its own).
CommandResult oddsAfter(const std::string& prelude, const std::string& redirection,
                        std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(),
                   {"-c", prelude + "; exec \"$0\" --odds \"$@\" " + redirection, gameBinary()});
  return runCommand("/bin/sh", arguments, environment);
}

const std::string tryHelp = "Try 'blackjack --odds --help' for more information.";

using lines::linesOf;

// The choice names of the tab-separated lines, each checked to carry a value of six decimals.
std::vector<std::string> choicesOf(const std::string& out) {
  static const std::regex line("([A-Za-z ]+)\t-?[0-9]+\\.[0-9]{6,}");
  std::vector<std::string> names;
  for (const std::string& l : linesOf(out)) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(l, m, line)) << l;
    names.push_back(m[1]);
  }
  return names;
}

TEST(OddsCommand, ATabSeparatedLineForEachChoiceTheGameAcceptsThen) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> choices;
  } cases[] = {
      {{"--dealer", "6", "--hand", "8,8", "--format", "tsv"},
       {"Carte", "Doubler", "Paires", "Rester"}},
      {{"--dealer", "10", "--hand", "K,Q", "--format", "tsv"}, {"Carte", "Doubler", "Rester"}},
      {{"--dealer", "5", "--hand", "2,3,4", "--seen", "K,K,7", "--format", "tsv"},
       {"Carte", "Rester"}},
      {{"--dealer", "A", "--hand", "9,7", "--at", "insurance", "--format", "tsv"},
       {"Assurance", "Sans assurance"}},
      {{"--dealer", "6", "--hand", "8,3", "--split-hand", "8", "--format", "tsv"},
       {"Carte", "Doubler", "Rester"}},
  };
  for (const auto& c : cases) {
    const CommandResult r = odds(c.arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(choicesOf(r.out), c.choices) << r.out;
  }
}

TEST(OddsCommand, AnImpossibleSituationIsRefusedWithOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--dealer", "5", "--hand", "K,K,3"},                     // over 21
      {"--dealer", "A", "--hand", "9,7", "--seen", "A,A,A,A"},  // a fifth ace
      {"--dealer", "6", "--hand", "A,K"},                       // a natural, paid at once
      {"--dealer", "7", "--hand", "9,7", "--at", "insurance"},  // no ace up
      // Five cards under 21 won at once: no sixth card, and no seventh ever.
      {"--dealer", "5", "--hand", "2,3,4,5,6,A"},
      {"--dealer", "5", "--hand", "A,A,A,A,2,3,2,10"},
      {"--dealer", "5", "--hand", "9,2,3,4,A,2", "--split-hand", "9"},
      // The first hand of a split went over 21 at its third card: no fourth.
      {"--dealer", "5", "--hand", "8,3", "--split-hand", "8,K,5,K"},
  };
  for (const auto& arguments : cases) {
    const CommandResult r = odds(arguments);
    EXPECT_EQ(r.status, 2) << arguments[3];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
    EXPECT_TRUE(r.err.starts_with("blackjack: ")) << r.err;
  }
}

TEST(OddsCommand, HandsTheGameReachesCardByCardAreAnswered) {
  const std::vector<std::vector<std::string>> cases = {
      // Five cards at exactly 21 get the prompt, and a sixth card can make 21 again.
      {"--dealer", "5", "--hand", "2,3,4,5,7"},
      {"--dealer", "5", "--hand", "A,2,3,4,A,10"},
      // A finished first hand: a stand at any total, a bust on its last card, a double.
      {"--dealer", "5", "--hand", "8,3", "--split-hand", "8,K"},
      {"--dealer", "5", "--hand", "8,3", "--split-hand", "8,K,5"},
      {"--dealer", "5", "--hand", "8,3", "--split-hand", "8,2,3,4,4"},
      {"--dealer", "5", "--hand", "8,3", "--split-hand", "8,2,3,4,4,K"},
      {"--dealer", "5", "--hand", "8,3", "--split-hand", "8,3,K", "--split-doubled"},
  };
  for (const auto& arguments : cases) {
    const CommandResult r = odds(arguments);
    EXPECT_EQ(r.status, 0) << arguments[3] << " " << r.err;
    EXPECT_EQ(r.err, "");
  }
}

TEST(OddsCommand, ABadCommandLineIsOneLineAndAPointerToTheHelpWithStatusTwo) {
  const struct {
    std::vector<std::string> arguments;
    std::string problem;
  } cases[] = {
      {{}, "give --dealer and --hand, or --chart, or --simulate N"},
      {{"--dealer", "Z", "--hand", "9,7"}, "--dealer: \"Z\" is no rank (A, 2..10, J, Q, K)"},
      {{"--dealer", "6"}, "give --dealer and --hand, or --chart, or --simulate N"},
      // Numbers are digits only, from the least to the most each takes.
      {{"--simulate", " 100"}, "--simulate: \" 100\" is no whole number in 1..9223372036854775807"},
      {{"--simulate", "100 "}, "--simulate: \"100 \" is no whole number in 1..9223372036854775807"},
      {{"--simulate", "+100"}, "--simulate: \"+100\" is no whole number in 1..9223372036854775807"},
      {{"--threads", "0", "--chart"}, "--threads: \"0\" is no whole number in 1..1024"},
      {{"--threads", "1025", "--chart"}, "--threads: \"1025\" is no whole number in 1..1024"},
      {{"--threads", "100000", "--chart"}, "--threads: \"100000\" is no whole number in 1..1024"},
      {{"--threads", "4294967297", "--chart"},
       "--threads: \"4294967297\" is no whole number in 1..1024"},
      {{"--seed", "18446744073709551616", "--simulate", "1"},
       "--seed: \"18446744073709551616\" is no whole number in 0..18446744073709551615"},
      // Two forms at once.
      {{"--chart", "--simulate", "10"}, "--chart cannot be used with --simulate"},
      {{"--dealer", "5", "--hand", "10,10", "--chart"}, "--dealer cannot be used with --chart"},
      {{"--dealer", "5", "--hand", "10,10", "--seed", "3"}, "--dealer cannot be used with --seed"},
      // What comes from outside is shown with its control characters escaped.
      {{"--dealer", "\x1b]0;x\a", "--hand", "9,7"},
       "--dealer: \"\\e]0;x\\a\" is no rank (A, 2..10, J, Q, K)"},
      {{"--simulate", "\x1b[2J"},
       "--simulate: \"\\e[2J\" is no whole number in 1..9223372036854775807"},
  };
  for (const auto& c : cases) {
    const CommandResult r = odds(c.arguments);
    EXPECT_EQ(r.status, 2) << c.problem;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "blackjack: " + c.problem + "\n" + tryHelp + "\n");
  }
}

// Each output on a test of its own: the chart and the simulation study the whole pack first,
// which takes a long while in a sanitized build.
class OutputThatCannotBeWritten : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(OutputThatCannotBeWritten, IsToldWithStatusOne) {
  const CommandResult r = oddsAfter(":", "> /dev/full", GetParam());
  EXPECT_EQ(r.status, 1) << GetParam()[0];
  EXPECT_TRUE(r.err.ends_with("blackjack: standard output cannot be written\n")) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    OddsCommand, OutputThatCannotBeWritten,
    testing::Values(std::vector<std::string>{"--help"},
                    std::vector<std::string>{"--dealer", "5", "--hand", "8,8", "--threads", "2"},
                    std::vector<std::string>{"--dealer", "5", "--hand", "8,8", "--format", "tsv"},
                    std::vector<std::string>{"--chart"},
                    std::vector<std::string>{"--simulate", "1000"}));

TEST(OddsCommand, NoMemoryIsOneLineOnStderrAndStatusOne) {
#ifdef BLACKJACK_SANITIZED_GAME
  GTEST_SKIP() << "the address sanitizer reserves far more address space than these limits";
#endif
  const std::string latePack =
      "2,2,2,2,4,4,4,4,5,5,5,5,6,6,6,6,7,7,7,7,8,8,8,8,9,9,9,9,10,10,10,10,J";
  const struct {
    int megabytes;
    std::vector<std::string> arguments;
  } cases[] = {
      // A pair late in the pack, whose split needs tens of megabytes where a plain answer
      // runs in these limits (the chart, read from its table, needs next to nothing).
      {16, {"--dealer", "A", "--hand", "3,3", "--seen", latePack, "--threads", "1"}},
      {25, {"--dealer", "A", "--hand", "3,3", "--seen", latePack, "--threads", "2"}},
      // A thousand threads' stacks cannot fit in 200 MB.
      {200, {"--simulate", "1000", "--threads", "1024"}},
  };
  for (const auto& c : cases) {
    const CommandResult r =
        oddsAfter("ulimit -v " + std::to_string(c.megabytes * 1000), "", c.arguments);
    EXPECT_EQ(r.status, 1) << c.megabytes << " " << c.arguments[0] << ": " << r.err;
    const std::vector<std::string> lines = linesOf(r.err);
    ASSERT_FALSE(lines.empty());
    // Under an address-space limit the first thing to fail may be a thread's stack.
    EXPECT_TRUE(lines.back().starts_with("blackjack: not enough memory") ||
                lines.back() == "blackjack: cannot start a thread")
        << r.err;
    EXPECT_LE(lines.size(), 2u) << r.err;  // the simulation says first that it studies
  }
}

// The engine takes a long while over each round: it plays only when asked.
TEST(OddsCommand, ASimulationPlaysByTheChartAloneUnlessAskedAndKeepsItsLinesWithinEightyColumns) {
  const CommandResult r = odds({"--simulate", "2000", "--fresh-pack"});
  EXPECT_EQ(r.status, 0) << r.err;
  for (const std::string& line : linesOf(r.out))
    EXPECT_LE(line.size(), 80u) << line;
  EXPECT_NE(r.out.find("rounds with a bust"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Played by the chart:"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("engine"), std::string::npos) << r.out;
}

// A seed and a number of threads print the same figures every time, to the last digit; only
// the rate, a measure of the machine, may differ.
TEST(OddsCommand, ASeedAndItsThreadsPrintTheSameFiguresEveryTime) {
  const struct {
    std::vector<std::string> arguments;
    std::string figures;
  } cases[] = {
      {{"--simulate", "30000", "--seed", "3", "--threads", "2"},
       "Rounds: 30000, the pack running down across rounds, reshuffled as the game does,\n"
       "  flat bet of 1\n"
       "Played by the chart:\n"
       "  mean per round +0.027167 +- 0.012962 (95%: +0.014205 .. +0.040128)\n"
       "  wins 38.63%  losses 47.57%  ties 7.85%  naturals 4.87%  five-card wins 1.08%\n"
       "  rounds with a bust 16.01%\n"
       "  30000 rounds, R rounds per second (2 threads)\n"},
      {{"--simulate", "30000", "--seed", "3", "--threads", "2", "--fresh-pack"},
       "Rounds: 30000, every round from a full pack, flat bet of 1\n"
       "Played by the chart:\n"
       "  mean per round +0.025550 +- 0.012900 (95%: +0.012650 .. +0.038450)\n"
       "  wins 38.72%  losses 47.15%  ties 8.47%  naturals 4.73%  five-card wins 0.93%\n"
       "  rounds with a bust 15.90%\n"
       "  30000 rounds, R rounds per second (2 threads)\n"
       "  exact return of the chart from a full pack: +0.021898\n"},
  };
  static const std::regex rate(", [0-9]+ rounds per second");
  for (const auto& c : cases) {
    const CommandResult r = odds(c.arguments);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::regex_replace(r.out, rate, ", R rounds per second"), c.figures);
  }
}

double childrenSeconds() {
  rusage use{};
  getrusage(RUSAGE_CHILDREN, &use);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(use.ru_utime) + seconds(use.ru_stime);
}

// One thread cannot use more processor time than the time that passes; a split's value on a
// thread per core uses several times more.
TEST(OddsCommand, OneThreadAskedForASituationIsOneThread) {
  const double before = childrenSeconds();
  const auto start = std::chrono::steady_clock::now();
  for (const char* hand : {"A,A", "2,2"}) {
    const CommandResult r = odds({"--dealer", "2", "--hand", hand, "--threads", "1"});
    EXPECT_EQ(r.status, 0) << r.err;
  }
  const double passed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(childrenSeconds() - before, 1.5 * passed);
}

// bash goes on with a loop after a child that exited, whatever its status, and stops it only
// when the child died of the signal: Ctrl-C prints what was played, then ends the loop.
TEST(OddsCommand, CtrlCPrintsTheRoundsPlayedAndEndsAShellLoopOfSimulations) {
  PtySession shell("/bin/bash", {"-c", "for i in 1 2; do " + shellQuoted(gameBinary()) +
                                           " --odds --simulate 2000000000; done; echo went on"});
  // Caught from the start: the rounds are under way once their setup is shown.
  ASSERT_TRUE(shell.waitForText("Rounds: 2000000000"));
  shell.send("\x03");
  // Slow to wind down on a sanitized build.
  EXPECT_EQ(shell.waitForExit(std::chrono::minutes(3)), 130) << shell.screen().dump();
  EXPECT_TRUE(shell.screen().contains("(stopped early by Ctrl-C)")) << shell.screen().dump();
  EXPECT_TRUE(shell.screen().contains("Played by the chart:")) << shell.screen().dump();
  EXPECT_FALSE(shell.screen().contains("went on")) << shell.screen().dump();
}

TEST(OddsCommand, HelpShowsEveryFormAndExitsZero) {
  const CommandResult r = odds({"--help"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* form : {"--dealer R --hand", "--chart", "--simulate N"})
    EXPECT_NE(r.out.find(form), std::string::npos) << form;
  for (const char* fact :
       {"1 to 1024", "1 when memory, a thread or the standard output fails", "(by default none"})
    EXPECT_NE(r.out.find(fact), std::string::npos) << fact;
  for (const std::string& line : linesOf(r.out))
    EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace blackjack::e2e
