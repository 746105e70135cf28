// Split rounds on a real terminal: the pair parted into a main hand at row 11 and a second
// hand at row 19, each played at its own prompt, the dealer's play, both settlements and the
// balance they come to.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RoundCheck.h"
#include "SeedSearch.h"

namespace blackjack::e2e {
namespace {

bool dealsAPair(GameSession& game) {
  if (!reachFirstChoice(game)) return false;
  const std::vector<Card> hand = handAtPrompt(game);
  return hand.size() == 2 && hand[0].rank == hand[1].rank;
}

// Equal points but not equal ranks, a ten and a king say: no pair.
bool dealsTwoTenValuedCards(GameSession& game) {
  if (!reachFirstChoice(game)) return false;
  const std::vector<Card> hand = handAtPrompt(game);
  return hand.size() == 2 && hand[0].rank != hand[1].rank && hand[0].points() == 10 &&
         hand[1].points() == 10;
}

// Shared by the tests, which take the pair seeds one by one as far as they need them.
SeedSearch& pairSeeds() {
  static SeedSearch search(dealsAPair);
  return search;
}

// "c" at every prompt: a hand takes cards until it is bust (or wins with five).
const std::vector<std::string> kCardsToTheEnd(6, "c");

// The three hands' totals at a round's end.
struct Totals {
  int dealer;
  int main;
  int second;
  bool differentOutcomes() const { return outcome(main, dealer) != outcome(second, dealer); }
};

Totals totalsOn(const ScreenImage& end) {
  return {handTotal(readHand(end, 3)), handTotal(readHand(end, 11)), handTotal(readHand(end, 19))};
}

// The first step from `from` on at which `text` stood at (row, column).
std::optional<Emulator::Step> shownAt(const Emulator& terminal, Emulator::Step from, int row,
                                      int column, const std::string& text) {
  const int length = static_cast<int>(decodeUtf8(text).size());
  return terminal.firstStepWhere(
      from, [&](const ScreenImage& s) { return s.text(row, column, length) == text; }, {row});
}

TEST(SplitRounds, BothHandsArePlayedInTurnAndEachIsSettledByItsStake) {
  ASSERT_TRUE(pairSeeds().seed(0)) << "no seed up to 200 deals a pair in its first round";
  struct Case {
    const char* what;
    std::vector<std::string> mainHand;  // after the "P"
    std::vector<std::string> secondHand;
    // What the hands must come to for the case to be shown; the pair seeds are tried in turn.
    bool (*shows)(const Totals&);
  };
  const Case cases[] = {
      {"both hands stand: the dealer plays once for both", {}, {}, nullptr},
      {"the main hand busts and the second stands: the dealer still plays out its hand",
       kCardsToTheEnd,
       {},
       [](const Totals& t) { return t.main > 21 && t.second <= 21; }},
      {"the second hand busts: its stake is lost whatever the dealer holds",
       {},
       kCardsToTheEnd,
       [](const Totals& t) { return t.main <= 21 && t.second > 21; }},
      {"both hands bust: the dealer draws nothing and both stakes are lost", kCardsToTheEnd,
       kCardsToTheEnd, [](const Totals& t) { return t.main > 21 && t.second > 21; }},
      {"the second hand ties: \"Egalite\" over the main hand's remark, its stake unchanged",
       {},
       {},
       [](const Totals& t) { return outcome(t.second, t.dealer) == 0 && t.differentOutcomes(); }},
      {"the main hand doubles: its stake alone is twice the bet, the second still gets its prompt",
       {"D"},
       {},
       [](const Totals& t) { return t.differentOutcomes(); }},
      {"the second hand doubles: its stake alone is twice the bet",
       {},
       {"d"},
       [](const Totals& t) { return t.differentOutcomes(); }},
  };
  for (const Case& c : cases) {
    bool shown = false;
    for (std::size_t n = 0; const std::optional<int> seed = pairSeeds().seed(n); ++n) {
      SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(*seed));
      GameSession game(*seed);
      ASSERT_TRUE(game.start());
      Ledger ledger;
      RoundPlan plan;
      plan.choices = {"P"};
      plan.choices.insert(plan.choices.end(), c.mainHand.begin(), c.mainHand.end());
      plan.secondHandChoices = c.secondHand;
      const PlayedRound round = playCheckedRound(game, plan, ledger);
      ASSERT_TRUE(round.play.split && round.end) << game.screen().dump();

      // The pair's prompt, the main hand's with its new second card, then the second hand's
      // once it has its second card.
      const std::vector<Prompt>& jouez = round.play.jouez;
      const Prompt opening{Prompt::jouez, 13, 16};
      ASSERT_GE(jouez.size(), 3u);
      EXPECT_EQ(jouez[0], opening);
      EXPECT_EQ(jouez[1], opening);
      const auto second =
          std::find_if(jouez.begin(), jouez.end(), [](const Prompt& p) { return p.row == 21; });
      ASSERT_NE(second, jouez.end()) << "the second hand's prompt";
      EXPECT_EQ(*second, (Prompt{Prompt::jouez, 21, 16}));
      // A bust main hand says so while the second hand is played.
      const Totals totals = totalsOn(*round.end);
      if (totals.main > 21) {
        EXPECT_TRUE(shownAt(game.terminal(), 0, 9, 16, "Vous sautez!"));
      }
      if (!c.shows || c.shows(totals)) {
        shown = true;
        break;
      }
    }
    EXPECT_TRUE(shown) << "no pair seed brings the case: " << c.what;
  }
}

TEST(SplitRounds, OnlyAPairOfOneRankIsSplitAndOnlyOnce) {
  struct Case {
    const char* what;
    SeedSearch& seeds;
    std::vector<std::string> choices;
    const char* refusal;
    int blanks;
    bool split;
  };
  SeedSearch twoTenValuedCards(dealsTwoTenValuedCards);
  const Case cases[] = {
      {"two ten-valued cards of two ranks are no pair",
       twoTenValuedCards,
       {"P"},
       "Pas de paires ",
       24,
       false},
      {"a split hand is not split again", pairSeeds(), {"P", "p"}, "2 jeux impossibles", 18, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<int> seed = c.seeds.seed(0);
    ASSERT_TRUE(seed.has_value()) << "no seed up to 200 deals the hand";
    GameSession game(*seed);
    ASSERT_TRUE(game.start());
    Ledger ledger;
    RoundPlan plan;
    plan.choices = c.choices;
    const PlayedRound round = playCheckedRound(game, plan, ledger);
    EXPECT_EQ(round.play.split, c.split);
    const auto refused = shownAt(game.terminal(), 0, 9, 22, c.refusal);
    ASSERT_TRUE(refused.has_value()) << game.screen().dump();
    // The refusal is blanked and the refused prompt comes back at its place.
    const auto back = game.terminal().firstStepWhere(
        *refused, [](const ScreenImage& s) { return promptOn(s).has_value(); });
    ASSERT_TRUE(back.has_value());
    const ScreenImage again = game.terminal().screenAt(*back);
    EXPECT_EQ(again.text(9, 22, c.blanks), std::string(c.blanks, ' ')) << again.dump();
    EXPECT_EQ(promptOn(again), round.play.jouez.at(c.choices.size() - 1));
  }
}

}  // namespace
}  // namespace blackjack::e2e
