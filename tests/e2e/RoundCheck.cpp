/*
 * Plays blackjack rounds from a plan of keys and checks the screen at each round's end against the
 * rules. playCheckedRound first has playRound answer the prompts and note what happened
 * (insurance, doubling, split), then has checkRoundEnd read the cards off the end screen and work
 * out the totals, messages and winnings they call for. The ledger carries the balance and the
 * dealer's remark index from one round to the next, so the rounds of a game must be checked in
 * order with the same ledger. Differences at the round's end are gathered and reported together
 * with a dump of the screen.
 */
#include "RoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace blackjack::e2e {
namespace {

// Said when the player wins. The index is a hand's total modulo 5, so the order counts and there
// must be five entries: a total of 18 picks entry 3, "Quel veinard .".
const char* const kWinRemarks[] = {
    "Les cartes sont contre moi      ", "Je vais perdre mon Job  !   ",
    "Tu es sur que ...         ",       "Quel veinard .    ",
    "Je n'ai pas de chance. ",
};
// Said when the player loses, picked by the same index: a bust at 22 gives entry 2, "Pas de Chance
// !".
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

  void expectText(int row, int column, const std::string& text, const std::string& what) {
    // The width is counted in decoded characters, since a cell holds one glyph: "■BLACKJACK■" is
    // 15 bytes but 11 cells. Blanks in the text are compared too, so a text of blanks demands
    // empty cells.
    const std::string shown = end_.text(row, column, static_cast<int>(decodeUtf8(text).size()));
    if (shown != text) {
      problems_ += what + ": expected \"" + text + "\" at row " + std::to_string(row) +
                   ", column " + std::to_string(column) + ", shown \"" + shown + "\"\n";
    }
  }
  void expect(bool holds, const std::string& what) {
    if (!holds) problems_ += what + "\n";
  }
  // Row 9 from column 2 holds exactly `text` at `column`, as a remark leaves it.
  void expectMessageRow(int column, const std::string& text, const std::string& what) {
    // Column 12 gives ten blanks before the text. The comparison covers columns 2 to 51, so
    // remains of an older message on either side count as a difference. The column must be at
    // least 2.
    expectText(9, 2, padded(std::string(column - 2, ' ') + text, 50), what);
  }
  ::testing::AssertionResult result(const std::string& context) const {
    if (problems_.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << context << problems_ << end_.dump();
  }

 private:
  // Held by reference: the screen must outlive the check.
  const ScreenImage& end_;
  std::string problems_;
};

}  // namespace

// Seven significant digits, no zero before the decimal point, and a first place kept for the sign:
// 0.5 gives " .5", 21 gives " 21" and -12.5 gives "-12.5".
std::string numberText(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.7g", std::fabs(value));
  std::string text = digits;
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  return (value < 0 ? "-" : " ") + text;
}

// A balance of zero shows as 26 blanks. Otherwise the sign stands in the wording and the amount is
// passed as a positive number, so -5 reads " Vous avez  -   5 " before padding.
std::string balanceLine(double balance) {
  if (balance == 0) return std::string(26, ' ');
  const std::string line = balance > 0 ? " Vous avez +  " + numberText(balance) + " "
                                       : " Vous avez  -  " + numberText(-balance) + " ";
  return padded(line, 26);
}

namespace {

// The flashing JOUEZ beside the last card of the hand at `handRow`, every card of that hand a
// face, and the dealer's first card face up beside the face-down one.
void expectChoicePrompt(const ScreenImage& shown, const Prompt& prompt, int handRow) {
  const int cards = cardsShown(shown, handRow);
  EXPECT_EQ(prompt.row, handRow + 2) << shown.dump();
  // Cards start at column 2 and stand 6 apart, so the last one is at 6 * cards - 4 and the prompt
  // 8 columns further: with two cards, columns 8 and 16.
  EXPECT_EQ(prompt.column, 6 * cards + 4) << shown.dump();
  EXPECT_EQ(static_cast<int>(readHand(shown, handRow).size()), cards)
      << "every card of the hand reads as a face\n"
      << shown.dump();
  EXPECT_EQ(readHand(shown, 3).size(), 1u) << shown.dump();
  EXPECT_TRUE(showsCardBack(shown)) << shown.dump();
  for (int column = prompt.column; column < prompt.column + 5; ++column) {
    EXPECT_TRUE(isFlashing(shown.cell(prompt.row, column))) << "column " << column << "\n"
                                                            << shown.dump();
  }
}

// The two hands of a split at one of its prompts: the main hand keeps the pair's first card
// and has a new one over the second, which starts the second hand at row 19. The second hand
// waits with that one card until the main hand has ended and shows its total.
void expectSplitHands(const ScreenImage& shown, const std::vector<Card>& pair,
                      bool secondHandPlays) {
  const std::vector<Card> main = readHand(shown, 11);
  const std::vector<Card> second = readHand(shown, 19);
  // The checks below index both hands, so a missing card must leave this helper here; the caller
  // goes on with the round.
  ASSERT_TRUE(main.size() >= 2 && !second.empty()) << shown.dump();
  EXPECT_EQ(describe(main[0]), describe(pair[0])) << "the main hand keeps the first card\n"
                                                  << shown.dump();
  EXPECT_NE(describe(main[1]), describe(pair[1])) << "a new second card in the main hand\n"
                                                  << shown.dump();
  EXPECT_EQ(describe(second[0]), describe(pair[1])) << "the second hand's first card\n"
                                                    << shown.dump();
  if (secondHandPlays) {
    EXPECT_EQ(shown.text(11, 6 * static_cast<int>(main.size()) + 3, 5), "Total")
        << "the main hand's total beside its last card\n"
        << shown.dump();
  } else {
    EXPECT_EQ(cardsShown(shown, 19), 1) << "the second hand waits for the main hand\n"
                                        << shown.dump();
  }
}

// The letter must be given as a capital; the key matches in either case. Enter or a longer key
// never matches a letter.
bool isKey(const std::string& key, char letter) {
  return key.size() == 1 && (key[0] == letter || key[0] == letter - 'A' + 'a');
}

}  // namespace

// Returns 1 for a win, 0 for a tie and -1 for a loss. The player's bust is tested first, so 22
// against a dealer's 25 still loses.
int outcome(int playerTotal, int dealerTotal) {
  if (playerTotal > 21) return -1;
  if (dealerTotal > 21) return 1;
  return (playerTotal > dealerTotal) - (playerTotal < dealerTotal);
}

PlayedRound playRound(GameSession& game, const RoundPlan& plan) {
  PlayedRound round;
  RoundPlay& play = round.play;
  // The plan's bet must be a number, as std::stod throws otherwise.
  play.bet = std::stod(plan.bet);
  const GameSession::Step start = game.bet(plan.bet);
  std::size_t mainChoice = 0;
  std::size_t secondChoice = 0;
  bool secondHandStarted = false;
  while (game.prompt() && game.prompt()->kind != Prompt::bet) {
    // Copied along with its screen, because answering moves the game to its next prompt while the
    // checks and notes below still need this one.
    const Prompt prompt = *game.prompt();
    const ScreenImage shown = game.terminal().screenAt(game.promptStep());
    if (prompt.kind == Prompt::insurance) {
      play.insuranceOffered = true;
      play.insuranceTaken = plan.insurance == "O" || plan.insurance == "o";
      EXPECT_EQ(shown.text(9, 15, 10), "Assurance ");
      EXPECT_TRUE(isFlashing(shown.cell(9, 25))) << shown.dump();
      const GameSession::Step answered = game.answer(plan.insurance);
      if (play.insuranceTaken) {
        // Searched for in the history from the answer on: later messages of the round can
        // overwrite row 9 before the round's end is looked at.
        const auto settled = game.terminal().firstStepWhere(
            answered, [](const ScreenImage& s) { return s.contains("en assurant  "); }, {9});
        if (settled) play.insuranceMessage = game.terminal().screenAt(*settled).text(9, 2, 50);
      }
      continue;
    }
    // Row 21 is two below the second hand's cards at row 19, and counts as that hand only once a
    // split was seen.
    const bool secondHand = play.split && prompt.row == 21;
    EXPECT_FALSE(secondHandStarted && !secondHand) << "the main hand is played first\n"
                                                   << shown.dump();
    secondHandStarted = secondHand;
    const int handRow = secondHand ? 19 : 11;
    expectChoicePrompt(shown, prompt, handRow);
    if (play.split) expectSplitHands(shown, play.pair, secondHand);
    play.jouez.push_back(prompt);

    const std::vector<std::string>& keys = secondHand ? plan.secondHandChoices : plan.choices;
    // Each hand steps through its own list of keys. When the list runs out the answer is Enter, so
    // a plan without choices presses Enter at each of these prompts.
    std::size_t& next = secondHand ? secondChoice : mainChoice;
    const std::string key = next < keys.size() ? keys[next++] : "\r";
    // Only a D pressed on two cards is noted as doubling; with three or more the stake is taken as
    // unchanged.
    if (isKey(key, 'D') && cardsShown(shown, handRow) == 2) {
      (secondHand ? play.secondDoubled : play.doubled) = true;
    }
    game.answer(key);
    // A split is known by its effect, not by the key alone: after P the game must ask for another
    // choice and show a card at row 19. A P that brings neither leaves the round unsplit.
    const bool splitNow = isKey(key, 'P') && !play.split && game.prompt() &&
                          game.prompt()->kind == Prompt::jouez &&
                          cardAt(game.terminal().screenAt(game.promptStep()), 19, 2);
    if (splitNow) {
      play.split = true;
      // Read from the screen before the key, since the split lays a new card over the pair's
      // second one.
      play.pair = readHand(shown, 11);
      EXPECT_TRUE(play.pair.size() == 2 && play.pair[0].rank == play.pair[1].rank)
          << "only a pair of one rank is split\n"
          << shown.dump();
    }
  }
  // The loop also ends when no prompt is left; this tells that case from a proper return to the
  // bet.
  EXPECT_TRUE(game.prompt().has_value()) << "the round did not come back to the bet prompt\n"
                                         << game.screen().dump();
  round.end = game.roundEnd(start);
  return round;
}

namespace {

struct PlayerHand {
  int cardRow;
  std::vector<Card> cards;
  double stake;

  int total() const { return handTotal(cards); }
  bool bust() const { return total() > 21; }
  // Five cards must stay below 21: five making 20 win outright, while five making exactly 21 are
  // settled against the dealer like other hands.
  bool fiveCardWin() const { return cards.size() >= 5 && total() < 21; }
  // Three cards give 14, the column where the third one starts.
  int lastColumn() const { return 6 * static_cast<int>(cards.size()) - 4; }
};

// What row 9 comes to as the hands are settled in turn: a win or a loss blanks it and writes
// the dealer's remark at column 12; a tie writes "Egalite" at column 24 over what stands.
class MessageRow {
 public:
  // Replaces the whole row, so a tie written by an earlier hand disappears under a later hand's
  // remark.
  void remark(const std::string& text) {
    row_ = decodeUtf8(padded(std::string(10, ' ') + text, 50));
  }
  void tie() {
    tie_ = true;
    // The row starts at column 2, so index 22 is column 24. Without an earlier remark the rest of
    // the row is unknown, and only the word itself is checked.
    if (row_) row_->replace(22, 7, U"Egalite");
  }
  void expectOn(EndCheck& check) const {
    if (row_) {
      check.expectText(9, 2, utf8(*row_), tie_ ? "the remark and the tie" : "the dealer's remark");
    } else if (tie_) {
      check.expectText(9, 24, "Egalite", "the tie");
    }
  }

 private:
  std::optional<std::u32string> row_;
  bool tie_ = false;
};

void expectDealerDrawsNothing(EndCheck& check, const std::vector<Card>& dealer,
                              const std::string& why) {
  check.expect(dealer.size() == 2, "the dealer draws nothing " + why);
  // A total would stand 7 columns right of the last card: with two cards, at 8 + 7 = 15.
  check.expectText(5, 15, "     ", "no dealer total " + why);
}

// The dealer draws below 17 and on a soft 17, stands on a hard 17 or more, and shows its
// total beside its last card, with "Je saute" when bust.
void expectDealerPlay(EndCheck& check, const std::vector<Card>& dealer) {
  // Replays the draws: the n cards before each drawn one must have called for it. An ace and a six
  // (soft 17) may be followed by a card, a ten and a seven may not.
  for (std::size_t n = 2; n < dealer.size(); ++n) {
    const HandValue before = valueOf({dealer.begin(), dealer.begin() + n});
    check.expect(before.total < 17 || (before.total == 17 && before.soft),
                 "the dealer draws only below 17 and on a soft 17");
  }
  const HandValue value = valueOf(dealer);
  check.expect(value.total > 17 || (value.total == 17 && !value.soft),
               "the dealer stands on a hard 17 or more");
  const int column = static_cast<int>(6 * dealer.size() - 4) + 7;
  check.expectText(5, column, "Total", "the dealer's total");
  // The blank after the number keeps a longer one from passing for it.
  check.expectText(7, column, numberText(value.total) + " ", "the dealer's total");
  if (value.total > 21) check.expectText(6, column + 6, "Je saute", "the bust");
}

// The player's hands, main hand first, from the end of their play: each shows its total as it
// ends and is settled against the dealer in turn. A five-card win ends the round at once,
// unsettled. Returns the change to the balance.
double settleHands(EndCheck& check, const std::vector<PlayerHand>& hands,
                   const std::vector<Card>& dealer, double bet, Ledger& ledger) {
  for (const PlayerHand& hand : hands) {
    if (hand.fiveCardWin()) {
      check.expectMessageRow(12, "*Tu gagnes (5 cartes)*", "the five-card win");
      check.expectText(hand.cardRow, hand.lastColumn() + 7, "     ",
                       "no total beside a five-card win");
      expectDealerDrawsNothing(check, dealer, "after a five-card win");
      // When the main hand wins this way, the second hand must still hold only its first card. An
      // unsplit hand is itself the last one and skips this.
      if (&hand != &hands.back()) {
        check.expect(hands.back().cards.size() == 1,
                     "the second hand gets no second card after a five-card win");
      }
      // Counted from the plain bet, whatever the doubling, and a main hand that ended earlier is
      // not settled either: a bet of 10 brings 20 in all.
      return 2 * bet;
    }
    check.expect(hand.cards.size() >= 2, "every hand played has two cards or more");
    check.expectText(hand.cardRow, hand.lastColumn() + 7, "Total", "the player's total");
    check.expectText(hand.cardRow + 3, hand.lastColumn() + 7, numberText(hand.total()) + " ",
                     "the player's total");
    // Each hand overwrites the index, so the last one picks the remark for both: with 18 then 22,
    // both use entry 2. The value also stays for later rounds.
    ledger.remarkIndex = hand.total() % 5;
  }
  double change = 0;
  MessageRow message;
  const bool allBust =
      std::all_of(hands.begin(), hands.end(), [](const PlayerHand& h) { return h.bust(); });
  if (allBust) expectDealerDrawsNothing(check, dealer, "against bust hands");
  if (!allBust) expectDealerPlay(check, dealer);
  const int dealerTotal = handTotal(dealer);
  // The order matters for row 9: a loss followed by a tie leaves both texts, a tie followed by a
  // loss only the remark.
  for (const PlayerHand& hand : hands) {
    const int result = allBust ? -1 : outcome(hand.total(), dealerTotal);
    change += result * hand.stake;
    if (result == 0) message.tie();
    if (result != 0) {
      message.remark(result > 0 ? kWinRemarks[ledger.remarkIndex]
                                : kLossRemarks[ledger.remarkIndex]);
    }
  }
  message.expectOn(check);
  return change;
}

}  // namespace

::testing::AssertionResult checkRoundEnd(const ScreenImage& end, const RoundPlay& play,
                                         Ledger& ledger) {
  EndCheck check(end);
  const std::vector<Card> dealer = readHand(end, 3);
  const std::vector<Card> player = readHand(end, 11);
  const std::vector<Card> second = readHand(end, 19);
  std::string context = "dealer " + describe(dealer) + "/ player " + describe(player);
  if (play.split) context += "/ second hand " + describe(second);
  context += "/ bet " + numberText(play.bet) + "\n";
  for (const int cardRow : {3, 11, 19}) {
    const int shown = cardsShown(end, cardRow);
    const int read = static_cast<int>(readHand(end, cardRow).size());
    // A card on the table that does not read as a face would falsify every total below, so the
    // check stops here. With one card read, the column named is 6 * 2 - 4 = 8. Stopping early
    // leaves the ledger as it was.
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
  check.expect(play.split == !second.empty(), "a second hand shows exactly after a split");
  const double stake = play.doubled ? 2 * play.bet : play.bet;
  double change = 0;
  const int dealerOpening = dealer[0].points() + dealer[1].points();
  // After a split two cards making 21 are no natural.
  const bool playerNatural = !play.split && player.size() == 2 && handTotal(player) == 21;
  // A natural is paid at once, without a look at the dealer's cards: a bet of 10 brings 15.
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
      // Insurance costs half the bet and pays twice that: for a bet of 10, it wins 10 or loses 5.
      // Against a dealer natural the win cancels the loss of an undoubled stake.
      change += won ? play.bet : -0.5 * play.bet;
      const std::string message = std::string(won ? "Gagne ! $" : " ...     $") +
                                  numberText(0.5 * play.bet) + " en assurant  ";
      check.expect(play.insuranceMessage == padded(std::string(6, ' ') + message, 50),
                   "the insurance's settlement on row 9: expected \"" + message +
                       "\" at column 8, " + "shown \"" + play.insuranceMessage + "\"");
    }
    // A dealer who drew on a natural has more than two cards and goes to the other branch, where
    // expectDealerPlay reports the draw.
    if (dealer.size() == 2 && dealerOpening == 21) {
      check.expect(player.size() == 2 && !play.split, "a dealer natural ends the round at once");
      change -= stake;
      // No player total is shown in such a round, so the index is still the one left by an earlier
      // round.
      check.expectMessageRow(12, kLossRemarks[ledger.remarkIndex], "the dealer's remark");
    } else {
      std::vector<PlayerHand> hands{{11, player, stake}};
      // Each hand doubles on its own: with a bet of 10 and only the second hand doubled, the
      // stakes are 10 and 20.
      if (play.split) hands.push_back({19, second, play.secondDoubled ? 2 * play.bet : play.bet});
      change += settleHands(check, hands, dealer, play.bet, ledger);
    }
  }
  // The balance moves even when differences were found, so the following rounds are still checked
  // against the rules' own count.
  ledger.balance += change;
  return check.result(context);
}

PlayedRound playCheckedRound(GameSession& game, const RoundPlan& plan, Ledger& ledger) {
  PlayedRound round = playRound(game, plan);
  // Without an end screen the ledger cannot be brought up to date, so the balance is not compared.
  if (!round.end) {
    ADD_FAILURE() << "the round's end was not seen\n" << game.screen().dump();
    return round;
  }
  EXPECT_TRUE(checkRoundEnd(*round.end, round.play, ledger));
  const ScreenImage next = game.screen();
  // Compared after checkRoundEnd has added the round's change, at the bet prompt that follows.
  EXPECT_EQ(next.text(21, 54, 26), balanceLine(ledger.balance)) << next.dump();
  EXPECT_TRUE(cardsShown(next, 3) == 0 && cardsShown(next, 11) == 0 && cardsShown(next, 19) == 0)
      << "the next bet prompt clears the cards\n"
      << next.dump();
  return round;
}

}  // namespace blackjack::e2e
