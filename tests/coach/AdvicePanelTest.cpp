// The coach's panel as a player reads it: the hand's total as the game counts it, soft or not,
// and the dealer's up card above the choices; the values' points in one column; and the line
// that says a value above 1 comes of the five-card win.

#include "coach/AdvicePanel.h"

#include <gtest/gtest.h>

#include "coach/Coach.h"
#include "play/PlayTable.h"
#include "play/RunGame.h"

namespace blackjack::testing {
namespace {

using odds::Choice;

std::string row(std::string text) {
  text.resize(Aside::cols, ' ');
  return text;
}

// The panel's rows that show something.
std::vector<std::string> shownRows(const Aside& aside) {
  std::vector<std::string> rows;
  for (int r = 1; r <= Aside::rows; ++r) {
    const std::string text = aside.text(r);
    if (text != std::string(Aside::cols, ' ')) rows.push_back(text);
  }
  return rows;
}

// Through the game's own steps: the heading at each question is the hand the game counts,
// after its soft aces have been counted down, with the up card as the table shows it.
TEST(AdvicePanel, TheHeadingIsTheHandAsTheGameCountsItAndTheDealersUpCard) {
  struct Case {
    const char* name;
    std::vector<int> cards;
    std::string keys;
    std::vector<std::string> headings;  // the panel's first two rows at each question
  };
  const Case cases[] = {
      {"an ace and a five, a five, then an ace: soft 16, soft 21, then 12 counted down twice",
       {spade(9), heart(7), diamond(1), club(5), heart(5), spade(1)},
       "CC",
       {"Total 16 souple|Croupier : 9", "Total 21 souple|Croupier : 9", "Total 12|Croupier : 9"}},
      {"a pair of aces: one counts 1",
       {spade(13), heart(7), diamond(1), club(1)},
       "",
       {"Total 12 souple|Croupier : K"}},
      {"the insurance question, then JOUEZ",
       {heart(1), spade(9), diamond(12), club(6)},
       "N",
       {"Total 16|Croupier : A", "Total 16|Croupier : A"}},
      {"a hard hand against a ten",
       {club(10), heart(7), diamond(9), spade(8)},
       "",
       {"Total 17|Croupier : 10"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayTable t;
    coach::Coach coach(coach::Engine{
        [](const odds::Situation&, std::stop_token) -> std::optional<odds::Answer> {
          return odds::Answer{{{Choice::carte, -0.1}, {Choice::rester, -0.2}}, Choice::carte};
        },
        [](std::function<void(std::stop_token)> work) {
          work({});
          return std::jthread();
        }});
    coach.attach(t.game);
    t.bet(10, c.cards);
    t.input.type(c.keys);
    std::vector<std::string> headings;
    bool shown = false;  // the numbers stand in the panel
    t.screen.onPresent = [&](const Console& console) {
      const Aside& aside = console.aside();
      const bool now = aside.text(3).starts_with("Gain moyen par mise");
      if (now && !shown) {
        std::string heading = aside.text(1) + "|" + aside.text(2);
        std::erase(heading, ' ');
        headings.push_back(heading);
      }
      shown = now;
    };
    startUp(t.game);
    EXPECT_THROW(runUntil(t.game, Step::startRound, Step::gameOver), ScriptEnded);
    std::vector<std::string> expected = c.headings;
    for (std::string& heading : expected)
      std::erase(heading, ' ');
    EXPECT_EQ(headings, expected);
  }
}

// Names in one column, values right-aligned in another: every point stands in one column,
// every sign just before its digits, whatever the signs and widths of the values.
TEST(AdvicePanel, AtASoftHandTheTotalIsShownAndThePointsLineUp) {
  Aside aside;
  odds::Situation situation;
  situation.dealerUp = 6;
  situation.hand = {1, 2, 2, 1};
  const odds::Answer answer{{{Choice::carte, 1.68},
                             {Choice::doubler, -0.5},
                             {Choice::paires, -12.25},
                             {Choice::rester, 0.0625}},
                            Choice::carte};
  coach::showAdvice(aside, HandValue{16, 1}, situation, answer);
  EXPECT_EQ(shownRows(aside), (std::vector<std::string>{
                                  row("Total 16 souple"),
                                  row("Croupier : 6"),
                                  row("Gain moyen par mise"),
                                  row("> Carte    +1.680"),
                                  row("  Doubler  -0.500"),
                                  row("  Paires  -12.250"),
                                  row("  Rester   +0.062"),
                                  row("5 cartes : gain double"),
                              }));
  // The best in inverse across the panel's width, the others in the table's normal colours.
  for (int col = 1; col <= Aside::cols; ++col) {
    EXPECT_EQ(aside.cell(4, col).bg, 7);
    EXPECT_EQ(aside.cell(5, col).bg, 0);
  }
  // The longest name and the widest value still fit.
  coach::showAdvice(aside, HandValue{20, 0}, situation,
                    odds::Answer{{{Choice::assurance, -1.5}, {Choice::sansAssurance, -0.0625}},
                                 Choice::sansAssurance});
  EXPECT_EQ(aside.text(4), row("  Assurance      -1.500"));
  EXPECT_EQ(aside.text(5), row("> Sans assurance -0.062"));
  EXPECT_EQ(aside.text(1), row("Total 20"));
}

// The line says why only where nothing but the five-card win's 2 to 1 takes a value over 1: a
// double or a split stakes twice the bet, and after a split the value is the whole round's.
TEST(AdvicePanel, TheFiveCardLineComesOnlyWhereNothingElseTakesAValueOverOne) {
  struct Case {
    const char* name;
    Choice choice;
    double value;
    bool split;
    bool line;
  };
  const Case cases[] = {
      {"a card, over 1", Choice::carte, 1.68, false, true},
      {"a card, 1 at most", Choice::carte, 1.0, false, false},
      {"a stand at the insurance question, over 1", Choice::sansAssurance, 1.02, false, true},
      {"a double, over 1", Choice::doubler, 1.4, false, false},
      {"a split, over 1", Choice::paires, 1.3, false, false},
      {"a card after a split, over 1", Choice::carte, 1.4, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Aside aside;
    odds::Situation situation;
    situation.dealerUp = 10;
    situation.hand = {2, 3};
    if (c.split) situation.otherHand = {2, 9};
    coach::showAdvice(aside, HandValue{5, 0}, situation,
                      odds::Answer{{{c.choice, c.value}, {Choice::rester, -0.5}}, c.choice});
    const std::vector<std::string> rows = shownRows(aside);
    EXPECT_EQ(rows.back() == row("5 cartes : gain double"), c.line);
  }
}

TEST(AdvicePanel, WhileTheNumbersAreWorkedOutTheHeadingStandsAboveALineSayingSo) {
  Aside aside;
  odds::Situation situation;
  situation.dealerUp = 1;
  coach::showWorking(aside, HandValue{19, 1}, situation);
  EXPECT_EQ(shownRows(aside), (std::vector<std::string>{row("Total 19 souple"), row("Croupier : A"),
                                                        row("Calcul en cours...")}));
}

}  // namespace
}  // namespace blackjack::testing
