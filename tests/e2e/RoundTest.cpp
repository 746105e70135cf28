// Whole rounds on a real terminal: bets typed, choices made at the prompts, the cards and
// messages as shown, and the balance line of the next round.

#include <functional>

#include <gtest/gtest.h>

#include "RoundCheck.h"
#include "SeedSearch.h"

namespace blackjack::e2e {
namespace {

// The first seed whose first round, with a bet of 10, comes to what `fits` looks for.
std::optional<int> firstSeed(const std::function<bool(GameSession&)>& fits) {
  return SeedSearch([&fits](GameSession& game) {
           game.bet("10");
           return fits(game);
         })
      .seed(0);
}

bool comesToJouez(GameSession& game) {
  return game.prompt() && game.prompt()->kind == Prompt::jouez;
}

// Plays `plans` in one game from its first bet prompt, checking every round's end and the
// balance line that follows it.
void playAndCheck(GameSession& game, const std::vector<RoundPlan>& plans, Ledger& ledger) {
  for (std::size_t n = 0; n < plans.size(); ++n) {
    SCOPED_TRACE("round " + std::to_string(n + 1));
    if (!playCheckedRound(game, plans[n], ledger).end) return;
  }
}

TEST(Rounds, EachChoiceIsShownAndSettledInTheBalance) {
  const std::optional<int> seed = firstSeed(comesToJouez);
  ASSERT_TRUE(seed.has_value()) << "no seed deals a round that asks for a choice";
  struct Case {
    const char* what;
    std::vector<std::string> choices;
  };
  const Case cases[] = {
      {"Return stands", {"\r"}},
      {"0 stands", {"0"}},
      {"C takes a card", {"C"}},
      {"c takes cards until the hand ends", {"c", "c", "c", "c", "c", "c"}},
      {"D doubles", {"D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", seed " + std::to_string(*seed));
    GameSession game(*seed);
    ASSERT_TRUE(game.start());
    Ledger ledger;
    RoundPlan plan;
    plan.choices = c.choices;
    playAndCheck(game, {plan}, ledger);
  }
}

TEST(Rounds, ANaturalIsPaidThreeToTwoAtOnce) {
  const std::optional<int> seed = firstSeed([](GameSession& game) {
    if (!game.prompt() || game.prompt()->kind != Prompt::bet) return false;
    const auto end = game.roundEnd(0);
    return end && end->text(13, 16, 11) == "■BLACKJACK■";
  });
  ASSERT_TRUE(seed.has_value()) << "no seed deals a natural in its first round";
  GameSession game(*seed);
  ASSERT_TRUE(game.start());
  Ledger ledger;
  playAndCheck(game, {RoundPlan{}}, ledger);
  EXPECT_EQ(ledger.balance, 15);
}

TEST(Rounds, InsuranceIsOfferedOnTheDealersAceAndSettledOnTheSpot) {
  const std::optional<int> seed = firstSeed(
      [](GameSession& game) { return game.prompt() && game.prompt()->kind == Prompt::insurance; });
  ASSERT_TRUE(seed.has_value()) << "no seed shows the dealer an ace in its first round";
  for (const char* answer : {"O", "N"}) {
    SCOPED_TRACE(std::string("answer ") + answer + ", seed " + std::to_string(*seed));
    GameSession game(*seed);
    ASSERT_TRUE(game.start());
    Ledger ledger;
    RoundPlan plan;
    plan.insurance = answer;
    playAndCheck(game, {plan}, ledger);
  }
}

TEST(Rounds, AWrongKeyAtJouezRingsTheBellAndTheSamePromptWaits) {
  GameSession game(gameBinary(), gameArguments(1, "bell"));  // the beep as the terminal's bell
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  const Prompt jouez = *game.prompt();
  const int bells = game.terminal().bells();
  game.pty().send("x");
  EXPECT_TRUE(game.pty().waitFor([&] { return game.terminal().bells() == bells + 1; }));
  EXPECT_EQ(promptOn(game.screen()), jouez);
  game.answer("\r");
  ASSERT_TRUE(game.prompt().has_value());
  EXPECT_EQ(game.prompt()->kind, Prompt::bet);
}

// Many rounds in one game, each checked against the rules whatever is dealt: the dealer's
// drawing, the totals, the remarks chosen by the last hand's total and the running balance.
TEST(Rounds, TheBalanceAndTheRemarkCarryOverFromRoundToRound) {
  GameSession game(1);
  ASSERT_TRUE(game.start());
  Ledger ledger;
  std::vector<RoundPlan> plans;
  const std::vector<std::vector<std::string>> choices = {{"\r"}, {"C"}, {"D"}, {"c", "c"}, {"0"}};
  for (int round = 0; round < 40; ++round) {
    RoundPlan plan;
    plan.bet = round % 2 == 0 ? "10" : "25";
    plan.insurance = round % 3 == 0 ? "o" : "N";
    plan.choices = choices[round % choices.size()];
    plans.push_back(plan);
  }
  playAndCheck(game, plans, ledger);
  game.answer("FIN\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
}

}  // namespace
}  // namespace blackjack::e2e
