// The coach at the table: its panel beside or below the table at each question, with the
// values the game's odds tool gives for the same situation; the table itself untouched.

#include <gtest/gtest.h>

#include <algorithm>

#include "CoachPanel.h"
#include "GameSession.h"
#include "RoundCheck.h"
#include "SeedSearch.h"
#include "Settled.h"

namespace blackjack::e2e {
namespace {

std::vector<std::string> coachedArguments(int seed) {
  std::vector<std::string> arguments = gameArguments(seed);
  arguments.push_back("--coach");
  return arguments;
}

// Every card an ended round shows: the dealer's, the main hand's and the second hand's (a
// split's second card stands there; its old place in the main hand is covered).
void addCardsShown(const ScreenImage& end, std::vector<Card>& seen) {
  for (const int cardRow : {3, 11, 19}) {
    for (const Card& card : readHand(end, cardRow))
      seen.push_back(card);
  }
}

// Stands through `rounds` rounds, then bets: whether `question` is then the first asked.
bool asksAfter(GameSession& game, int rounds, Prompt::Kind question) {
  for (int round = 0; round < rounds; ++round)
    playRound(game, RoundPlan{});
  game.bet("10");
  return game.prompt() && game.prompt()->kind == question;
}

TEST(Coach, ThePanelShowsTheOddsToolsValuesAtEachQuestion) {
  struct Case {
    const char* name;
    int rows;
    int columns;
    int roundsBefore;
    Prompt::Kind question;
  };
  const Case cases[] = {
      {"JOUEZ, beside the table", 30, 120, 0, Prompt::jouez},
      {"the insurance question, beside the table", 30, 120, 0, Prompt::insurance},
      {"JOUEZ after a round, below the table", 33, 100, 1, Prompt::jouez},
      {"JOUEZ after two rounds, beside a tall terminal", 40, 110, 2, Prompt::jouez},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SeedSearch search(
        [&](GameSession& game) { return asksAfter(game, c.roundsBefore, c.question); });
    const std::optional<int> seed = search.seed(0);
    ASSERT_TRUE(seed.has_value());

    GameSession game(gameBinary(), coachedArguments(*seed), {c.rows, c.columns});
    ASSERT_TRUE(game.start());
    std::vector<Card> seen;
    for (int round = 0; round < c.roundsBefore; ++round) {
      const PlayedRound played = playRound(game, RoundPlan{});
      ASSERT_TRUE(played.end.has_value());
      addCardsShown(*played.end, seen);
    }
    game.bet("10");
    ASSERT_TRUE(game.prompt().has_value() && game.prompt()->kind == c.question);

    const ScreenImage asked = game.terminal().screenAt(game.promptStep());
    const std::optional<Card> up = readCard(asked, 3, 2);
    ASSERT_TRUE(up.has_value());
    const auto odds = oddsOf(up->rank, readHand(asked, 11), seen, c.question == Prompt::insurance);
    ASSERT_FALSE(odds.empty());

    // Drawn with the question, once every row of it has come.
    const PanelPlace at = *panelPlace(c.rows, c.columns);
    const auto whole = [&](const ScreenImage& s) {
      const auto rows = readPanel(s, at);
      return rows && rows->size() == odds.size();
    };
    const auto panelShown = game.pty().waitUntil(whole, game.promptStep());
    ASSERT_TRUE(panelShown.has_value()) << game.screen().dump();
    const std::vector<AdviceRow> panel = *readPanel(game.terminal().screenAt(*panelShown), at);
    const auto best = std::max_element(
        odds.begin(), odds.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    for (std::size_t i = 0; i < odds.size(); ++i) {
      EXPECT_EQ(panel[i].choice, odds[i].first);
      EXPECT_NEAR(panel[i].value, odds[i].second, 0.0005 + 1e-9) << panel[i].choice;
      EXPECT_EQ(panel[i].best, odds[i].first == best->first) << panel[i].choice;
    }
  }
}

// Above the choices, the hand's total as the game counts it, soft here, and the dealer's up card;
// the values' points in one column.
TEST(Coach, BesideTheTableASoftHandsTotalAndTheValuesPointsInOneColumn) {
  const auto holdsAce = [](const std::vector<Card>& hand) {
    return std::any_of(hand.begin(), hand.end(), [](const Card& card) { return card.rank == 1; });
  };
  SeedSearch search(
      [&](GameSession& game) { return reachFirstChoice(game) && holdsAce(handAtPrompt(game)); });
  const std::optional<int> seed = search.seed(0);
  ASSERT_TRUE(seed.has_value());
  GameSession game(gameBinary(), coachedArguments(*seed), {25, 106});
  ASSERT_TRUE(game.start());
  ASSERT_TRUE(reachFirstChoice(game));
  const std::vector<Card> hand = handAtPrompt(game);
  ASSERT_EQ(hand.size(), 2u);
  // Two cards with an ace: soft, one ace counted 1 where two would pass 21.
  int total = hand[0].points() + hand[1].points();
  if (total > 21) total -= 10;

  const PanelPlace beside{1, 82};
  ASSERT_TRUE(game.pty().waitUntil(panelFilled(beside), game.promptStep()).has_value())
      << game.screen().dump();
  ASSERT_TRUE(settled(game.pty()));
  const ScreenImage shown = game.screen();
  const PanelHeading heading = readHeading(shown, beside);
  EXPECT_EQ(heading.total, "Total " + std::to_string(total) + " souple") << shown.dump();
  const std::optional<Card> up = readCard(shown, 3, 2);
  ASSERT_TRUE(up.has_value());
  EXPECT_EQ(heading.dealer, "Croupier : " + rankName(up->rank));
  const std::optional<std::vector<AdviceRow>> rows = readPanel(shown, beside);
  ASSERT_TRUE(rows.has_value() && rows->size() >= 2) << shown.dump();
  for (const AdviceRow& row : *rows)
    EXPECT_EQ(row.point, rows->front().point) << row.choice << "\n" << shown.dump();
}

// Answers every prompt of a few rounds the same way in both games and compares the screens.
TEST(Coach, OnATerminalOfExactlyTheTableEveryScreenIsAsWithoutIt) {
  GameSession plain(4);
  GameSession coached(gameBinary(), coachedArguments(4));
  ASSERT_TRUE(plain.start());
  // Played on without the panel, at the notice that says it has no room.
  ASSERT_TRUE(coached.pty().waitForText("Entree : jouer sans le conseil"));
  coached.pty().send("\r");
  ASSERT_TRUE(coached.start());
  const char* const choices[] = {"C", "\r", "D", "P", "\r"};
  int answers = 0;
  for (int prompts = 0; prompts < 16 && plain.prompt(); ++prompts) {
    ASSERT_TRUE(coached.prompt().has_value());
    // Each prompt as it stands once drawn whole: the coached game drew its first table after
    // the notice, not in the same pieces.
    ASSERT_TRUE(settled(plain.pty()));
    const ScreenImage expected = plain.screen();
    // The coached game is looked at once its screen stands still at the same prompt.
    ASSERT_TRUE(coached.pty().waitUntil([&](const ScreenImage& s) { return s == expected; },
                                        coached.promptStep()))
        << "expected\n"
        << expected.dump() << "shown\n"
        << coached.screen().dump();
    std::string keys = "O";
    if (plain.prompt()->kind == Prompt::bet) keys = "10";
    if (plain.prompt()->kind == Prompt::jouez) keys = choices[answers++ % 5];
    if (keys == "10") {
      plain.bet(keys);
      coached.bet(keys);
    } else {
      plain.answer(keys);
      coached.answer(keys);
    }
  }
  EXPECT_GE(answers, 5);
}

TEST(Coach, ThePanelGoesWithTheAnswerAndComesBackAfterAResize) {
  SeedSearch search([](GameSession& game) { return asksAfter(game, 0, Prompt::jouez); });
  const std::optional<int> seed = search.seed(1);
  ASSERT_TRUE(seed.has_value());
  GameSession game(gameBinary(), coachedArguments(*seed), {30, 120});
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez);
  const PanelPlace beside{1, 82};
  const PanelPlace below{26, 1};
  // Read once the numbers are in and the game waits, everything it wrote taken in.
  ASSERT_TRUE(game.pty().waitUntil(panelFilled(beside), game.promptStep()).has_value())
      << game.screen().dump();
  ASSERT_TRUE(settled(game.pty()));
  ASSERT_TRUE(readPanel(game.screen(), beside).has_value()) << game.screen().dump();
  const std::vector<AdviceRow> advice = *readPanel(game.screen(), beside);
  const ScreenImage table = game.screen().cropped(25, 80);

  const auto shownAt = [&](PanelPlace at) {
    return [&, at](const ScreenImage& s) {
      const auto panel = readPanel(s, at);
      return panel && panel->size() == advice.size() && s.cropped(25, 80) == table;
    };
  };
  // Narrower: below the table; as large as the table: not shown, the table as it was; wide
  // again: beside it.
  game.pty().resize(33, 100);
  EXPECT_TRUE(game.pty().waitUntil(shownAt(below)).has_value()) << game.screen().dump();
  game.pty().resize(25, 80);
  EXPECT_TRUE(game.pty().waitUntil([&](const ScreenImage& s) { return s == table; }))
      << game.screen().dump();
  game.pty().resize(30, 120);
  EXPECT_TRUE(game.pty().waitUntil(shownAt(beside)).has_value()) << game.screen().dump();
  EXPECT_TRUE(panelEmpty(game.screen(), below));

  // Answered: gone, and the next bet prompt shows none.
  game.answer("\r");
  while (game.prompt() && game.prompt()->kind != Prompt::bet)
    game.answer("\r");
  ASSERT_TRUE(game.prompt().has_value());
  EXPECT_TRUE(game.pty().waitUntil([&](const ScreenImage& s) { return panelEmpty(s, beside); }))
      << game.screen().dump();
}

}  // namespace
}  // namespace blackjack::e2e
