// Whole rounds on a real terminal: bets typed, choices made at the prompts, the cards and
// messages as shown, and the balance line of the next round.

#include <functional>

#include <gtest/gtest.h>

#include "RoundCheck.h"

namespace blackjack::e2e {
namespace {

// The first seed whose first round, with a bet of 10, comes to what `fits` looks for; found by
// playing, so that the tests follow the game's own dealing whatever it is. Bounded, and quick
// with the shortest pause.
std::optional<int> firstSeed(const std::function<bool(GameSession&)>& fits) {
  for (int seed = 1; seed <= 200; ++seed) {
    GameSession game(seed);
    if (!game.start()) return std::nullopt;
    game.bet("10");
    if (fits(game)) return seed;
  }
  return std::nullopt;
}

bool comesToJouez(GameSession& game) {
  return game.prompt() && game.prompt()->kind == Prompt::jouez;
}

// Plays `plans` in one game from its first bet prompt, checking every round's end and the
// balance line that follows it.
void playAndCheck(GameSession& game, const std::vector<RoundPlan>& plans, Ledger& ledger) {
  for (std::size_t n = 0; n < plans.size(); ++n) {
    SCOPED_TRACE("round " + std::to_string(n + 1));
    const PlayedRound round = playRound(game, plans[n]);
    ASSERT_TRUE(round.end.has_value()) << game.screen().dump();
    EXPECT_TRUE(checkRoundEnd(*round.end, round.play, ledger));
    const ScreenImage next = game.screen();
    EXPECT_EQ(next.text(21, 54, 26), balanceLine(ledger.balance)) << next.dump();
    EXPECT_TRUE(cardsShown(next, 3) == 0 && cardsShown(next, 11) == 0)
        << "the next bet prompt clears the cards\n"
        << next.dump();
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
