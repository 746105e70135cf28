// `blackjack --odds` as a user runs it, with no terminal: a situation's values on stdout, one
// tab-separated line per choice the game accepts then, and an impossible situation or a bad
// rank refused with one line on stderr and status 2.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "CommandRun.h"
#include "GameSession.h"

namespace blackjack::e2e {
namespace {

CommandResult odds(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "--odds");
  return runCommand(gameBinary(), arguments, {"LANG=C.UTF-8", "PATH=/usr/bin:/bin"});
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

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

TEST(OddsCommand, AnImpossibleSituationOrABadRankIsRefusedWithOneLineAndStatusTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {"--dealer", "5", "--hand", "K,K,3"},                     // over 21
      {"--dealer", "A", "--hand", "9,7", "--seen", "A,A,A,A"},  // a fifth ace
      {"--dealer", "6", "--hand", "A,K"},                       // a natural, paid at once
      {"--dealer", "7", "--hand", "9,7", "--at", "insurance"},  // no ace up
      {"--dealer", "Z", "--hand", "9,7"},                       // no rank
      {"--dealer", "6"},                                        // no hand
  };
  for (const auto& arguments : cases) {
    const CommandResult r = odds(arguments);
    EXPECT_EQ(r.status, 2) << arguments[1];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(linesOf(r.err).size(), 1u) << r.err;
  }
}

TEST(OddsCommand, HelpShowsEveryFormAndExitsZero) {
  const CommandResult r = odds({"--help"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  for (const char* form : {"--dealer R --hand", "--chart", "--simulate N"})
    EXPECT_NE(r.out.find(form), std::string::npos) << form;
}

}  // namespace
}  // namespace blackjack::e2e
