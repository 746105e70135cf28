#include "RoundCheck.h"

#include <cmath>
#include <cstdio>
#include <optional>

namespace blackjack::e2e {
namespace {

const char* const kWinRemarks[] = {
    "Les cartes sont contre moi      ", "Je vais perdre mon Job  !   ",
    "Tu es sur que ...         ",       "Quel veinard .    ",
    "Je n'ai pas de chance. ",
};
const char* const kLossRemarks[] = {
    "Merci !",
    "Tu voudrais gagner ?  ",
    "Pas de Chance !     ",
    "Je vais vous plumer  !!!  ",
    "■ Hmm ...                             ",
};

std::string describe(const std::vector<Card>& hand) {
  std::string out;
  for (const Card& card : hand)
    out += describe(card) + " ";
  return out;
}

// Collects the differences between what a round's end shows and what the rules say it shows.
class EndCheck {
 public:
  explicit EndCheck(const ScreenImage& end) : end_(end) {}

  void expectText(int row, int column, const std::string& text, const char* what) {
    const std::string shown = end_.text(row, column, static_cast<int>(decodeUtf8(text).size()));
    if (shown != text) {
      problems_ += std::string(what) + ": expected \"" + text + "\" at row " + std::to_string(row) +
                   ", column " + std::to_string(column) + ", shown \"" + shown + "\"\n";
    }
  }
  void expect(bool holds, const std::string& what) {
    if (!holds) problems_ += what + "\n";
  }
  // Row 9 from column 2 holds exactly `text` at `column`, as a remark leaves it.
  void expectMessageRow(int column, const std::string& text, const char* what) {
    expectText(9, 2, padded(std::string(column - 2, ' ') + text, 50), what);
  }
  ::testing::AssertionResult result(const std::string& context) const {
    if (problems_.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << context << problems_ << end_.dump();
  }

 private:
  const ScreenImage& end_;
  std::string problems_;
};

}  // namespace

std::string numberText(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7g", std::fabs(value));
  std::string text = digits;
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  return (value < 0 ? "-" : " ") + text;
}

std::string balanceLine(double balance) {
  if (balance == 0) return std::string(26, ' ');
  const std::string line = balance > 0 ? " Vous avez +  " + numberText(balance) + " "
                                       : " Vous avez  -  " + numberText(-balance) + " ";
  return padded(line, 26);
}

PlayedRound playRound(GameSession& game, const RoundPlan& plan) {
  PlayedRound round;
  round.play.bet = std::stod(plan.bet);
  const GameSession::Step start = game.bet(plan.bet);
  std::size_t choice = 0;
  while (game.prompt() && game.prompt()->kind != Prompt::bet) {
    const Prompt prompt = *game.prompt();
    const ScreenImage shown = game.terminal().screenAt(game.promptStep());
    if (prompt.kind == Prompt::insurance) {
      round.play.insuranceOffered = true;
      round.play.insuranceTaken = plan.insurance == "O" || plan.insurance == "o";
      EXPECT_EQ(shown.text(9, 15, 10), "Assurance ");
      EXPECT_TRUE(isFlashing(shown.cell(9, 25))) << shown.dump();
      const GameSession::Step answered = game.answer(plan.insurance);
      if (round.play.insuranceTaken) {
        const auto settled = game.terminal().firstStepWhere(
            answered, [](const ScreenImage& s) { return s.contains("en assurant  "); }, {9});
        if (settled)
          round.play.insuranceMessage = game.terminal().screenAt(*settled).text(9, 2, 50);
      }
      continue;
    }
    // JOUEZ beside the last card of the main hand, in the flashing colours.
    const int cards = cardsShown(shown, 11);
    EXPECT_EQ(prompt.row, 13);
    EXPECT_EQ(prompt.column, 6 * cards + 4);
    EXPECT_EQ(static_cast<int>(readHand(shown, 11).size()), cards)
        << "every card of the hand reads as a face\n"
        << shown.dump();
    EXPECT_EQ(readHand(shown, 3).size(), 1u) << shown.dump();
    EXPECT_TRUE(showsCardBack(shown)) << shown.dump();
    for (int column = prompt.column; column < prompt.column + 5; ++column) {
      EXPECT_TRUE(isFlashing(shown.cell(prompt.row, column))) << "column " << column << "\n"
                                                              << shown.dump();
    }
    const std::string key = choice < plan.choices.size() ? plan.choices[choice++] : "\r";
    if ((key == "D" || key == "d") && cards == 2) round.play.doubled = true;
    game.answer(key);
  }
  EXPECT_TRUE(game.prompt().has_value()) << "the round did not come back to the bet prompt\n"
                                         << game.screen().dump();
  round.end = game.roundEnd(start);
  return round;
}

::testing::AssertionResult checkRoundEnd(const ScreenImage& end, const RoundPlay& play,
                                         Ledger& ledger) {
  EndCheck check(end);
  const std::vector<Card> dealer = readHand(end, 3);
  const std::vector<Card> player = readHand(end, 11);
  const std::string context = "dealer " + describe(dealer) + "/ player " + describe(player) +
                              "/ bet " + numberText(play.bet) + "\n";
  for (const int cardRow : {3, 11}) {
    const int shown = cardsShown(end, cardRow);
    const int read = static_cast<int>(readHand(end, cardRow).size());
    if (read < shown) {
      check.expect(false, "the card at row " + std::to_string(cardRow) + ", column " +
                              std::to_string(6 * (read + 1) - 4) + " is no card face");
      return check.result(context);
    }
  }
  if (dealer.size() < 2 || player.size() < 2 ||
      cardsShown(end, 3) != static_cast<int>(dealer.size())) {
    check.expect(false, "the dealer's two cards (the hole card turned) and the player's two");
    return check.result(context);
  }
  const double stake = play.doubled ? 2 * play.bet : play.bet;
  double change = 0;
  const int dealerOpening = dealer[0].points() + dealer[1].points();
  const bool playerNatural = player.size() == 2 && handTotal(player) == 21;
  if (playerNatural) {
    check.expect(!play.insuranceOffered, "no insurance is offered against a natural");
    check.expectText(13, 16, "■BLACKJACK■", "the natural");
    check.expectMessageRow(10, "J'ai encore perdu  !", "the dealer's word on a natural");
    check.expect(dealer.size() == 2, "the dealer draws nothing after a natural");
    change = 1.5 * play.bet;
  } else {
    check.expect(play.insuranceOffered == (dealer[0].rank == 1),
                 "insurance is offered exactly when the dealer's first card is an ace");
    if (play.insuranceTaken) {
      // Insurance is won only against a natural: an ace and a ten-valued card make 21, while a
      // pair of aces (22) is no natural and loses it.
      const bool won = dealerOpening == 21;
      change += won ? play.bet : -0.5 * play.bet;
      const std::string message = std::string(won ? "Gagne ! $" : " ...     $") +
                                  numberText(0.5 * play.bet) + " en assurant  ";
      check.expect(play.insuranceMessage == padded(std::string(6, ' ') + message, 50),
                   "the insurance's settlement on row 9: expected \"" + message +
                       "\" at column 8, " + "shown \"" + play.insuranceMessage + "\"");
    }
    const int total = handTotal(player);
    std::optional<std::string> remark;
    if (dealer.size() == 2 && dealerOpening == 21) {
      check.expect(player.size() == 2, "a dealer natural ends the round at once");
      change -= stake;
      remark = kLossRemarks[ledger.remarkIndex];
    } else if (player.size() >= 5 && total < 21) {
      check.expectMessageRow(12, "*Tu gagnes (5 cartes)*", "the five-card win");
      change += 2 * play.bet;
    } else {
      const int lastColumn = static_cast<int>(6 * player.size() - 4) + 7;
      check.expectText(11, lastColumn, "Total", "the player's total");
      check.expectText(14, lastColumn, numberText(total) + " ", "the player's total");
      ledger.remarkIndex = total % 5;
      const HandValue dealerValue = valueOf(dealer);
      const int dealerColumn = static_cast<int>(6 * dealer.size() - 4) + 7;
      if (total > 21) {
        check.expect(dealer.size() == 2, "the dealer draws nothing against a bust hand");
        check.expectText(5, 15, "     ", "no dealer total against a bust hand");
        change -= stake;
        remark = kLossRemarks[ledger.remarkIndex];
      } else {
        for (std::size_t n = 2; n < dealer.size(); ++n) {
          const HandValue before = valueOf({dealer.begin(), dealer.begin() + n});
          check.expect(before.total < 17 || (before.total == 17 && before.soft),
                       "the dealer draws only below 17 and on a soft 17");
        }
        check.expect(dealerValue.total > 17 || (dealerValue.total == 17 && !dealerValue.soft),
                     "the dealer stands on a hard 17 or more");
        check.expectText(5, dealerColumn, "Total", "the dealer's total");
        check.expectText(7, dealerColumn, numberText(dealerValue.total) + " ",
                         "the dealer's total");
        if (dealerValue.total > 21) check.expectText(6, dealerColumn + 6, "Je saute", "the bust");
        if (dealerValue.total > 21 || total > dealerValue.total) {
          change += stake;
          remark = kWinRemarks[ledger.remarkIndex];
        } else if (total < dealerValue.total) {
          change -= stake;
          remark = kLossRemarks[ledger.remarkIndex];
        } else {
          check.expectText(9, 24, "Egalite", "the tie");
        }
      }
    }
    if (remark) check.expectMessageRow(12, *remark, "the dealer's remark");
  }
  ledger.balance += change;
  return check.result(context);
}

}  // namespace blackjack::e2e
