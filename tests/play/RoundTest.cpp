// Whole rounds through the real step machine: a rigged deck, scripted keys, and what the
// player is left with: the balance, the messages of row 9, the dealer's total, the waits.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "play/PlayTable.h"

namespace blackjack::testing {
namespace {

// A table of rigged rounds is played through a PlayTable, one parameterised test per entry, and
// judged by what is left at the end. The entry supplies the bet, the cards and the keys; the
// balance, the logged messages, the dealer's displayed total and the counts of waits are compared
// with its other fields. dealerShows reads the total back from the screen, so layout and
// arithmetic are checked together. Cards and keys have to be used up exactly, which catches a hand
// that draws or asks too little. The entry's name doubles as the test's name, so names must stay
// distinct once caseName has replaced their punctuation.
struct RoundCase {
  const char* name;
  int bet;
  std::vector<int> cards;  // deck slots in deal order: dealer up, hole, player, player, ...
  std::string keys;        // after the bet line
  // The balance starts at 0, so the test compares it with this value directly.
  float change;            // of the balance
  // A row that stays the same over several waits is listed once. The same text is listed again if
  // the row changed in between, as with the two refused splits of the kings.
  std::vector<std::string> messages;  // row 9 as shown at the waits, "column:text"
  std::string dealer;  // "Total n", with " Je saute" when bust; "" when no total is shown
  // A hand that stands at once has 1 and each drawn card adds 1. A split in which both hands stand
  // has 3: the second card of the deal and one new card for each hand. A player natural has none.
  int shortWaits;      // the wait after every player card from the second on
  // The end of the round is always one, so a round with two refusals has 3.
  int pauses;          // refusals and the end of the round
};

// The dealer's total as it stands beside the dealer's last card, and its "Je saute".
std::string dealerShows(const PlayTable& t) {
  // The search covers the whole row rather than the expected place, so a total drawn in the wrong
  // column is found and reported.
  const std::size_t at = t.text(5, 1, 52).find("Total");
  // No total is a valid outcome: the dealer shows none after a natural, or when no player hand is
  // left to beat.
  if (at == std::string::npos) return "";
  const int col = static_cast<int>(at) + 1;
  // The label belongs just right of the last card: column 15 for two cards, 21 for three. Any
  // other column is returned as text, which matches no entry and names the wrong place in the
  // failure.
  if (col != 6 * t.state().dealerCardCount + 3) return "Total at column " + std::to_string(col);
  std::string number = t.text(7, col, 4);
  // The number has one blank in front, so the index of its last digit is also its length: in " 17
  // " that index is 2, and two characters from position 1 give "17".
  number = number.substr(1, number.find_last_not_of(' '));
  std::string shows = "Total " + number;
  if (t.text(6, col + 6, 8) == "Je saute") shows += " Je saute";
  return shows;
}

// On a bet of 10, a natural brings 15, a five-card win or a doubled win 20, and a split adds up
// its two hands. With a bet of 15, losing the insurance costs 7.5 and winning the hand brings 15,
// leaving 7.5. An ace drops from 11 to 1 when the hand would pass 21: ace, five, five and ace make
// 12. In "Quel veinardEgalite" the twelve letters and blank of the first remark fill columns 12 to
// 23, and the tie of the second hand overwrites the rest from column 24.
const std::vector<RoundCase> rounds = {
    // Naturals and insurance
    {"player natural paid 3 to 2",
     10,
     {spade(10), heart(7), spade(1), diamond(13)},
     "",
     15,
     {"10:J'ai encore perdu  !"},
     "",
     0,
     1},
    {"player natural paid even against a dealer natural, no insurance asked",
     10,
     {heart(1), heart(13), spade(1), diamond(12)},
     "",
     15,
     {"10:J'ai encore perdu  !"},
     "",
     0,
     1},
    {"dealer natural under a ten takes the stake, first remark",
     10,
     {spade(10), heart(1), diamond(9), club(8)},
     "",
     -10,
     {"12:Merci !"},
     "",
     1,
     1},
    {"dealer natural, insurance refused",
     10,
     {heart(1), spade(13), diamond(9), club(8)},
     "N",
     -10,
     {"15:Assurance ?", "12:Merci !"},
     "",
     1,
     1},
    {"dealer natural, insurance taken pays the bet back",
     10,
     {heart(1), spade(13), diamond(9), club(8)},
     "o",
     0,
     {"15:Assurance ?", "8:Gagne ! $ 5 en assurant", "12:Merci !"},
     "",
     1,
     1},
    {"insurance lost against a soft 18, half the bet",
     15,
     {heart(1), spade(7), diamond(10), club(9)},
     "O\r",
     7.5f,
     {"15:Assurance ?", "9:...     $ 7.5 en assurant", "12:Je n'ai pas de chance."},
     "Total 18",
     1,
     1},
    {"insurance lost against a pair of aces, which then count 12",
     10,
     {heart(1), spade(1), diamond(10), club(12), diamond(7)},
     "O\r",
     5,
     {"15:Assurance ?", "9:...     $ 5 en assurant", "12:Les cartes sont contre moi"},
     "Total 19",
     1,
     1},
    {"insurance refused with Return",
     10,
     {heart(1), spade(9), diamond(10), club(8)},
     "\r\r",
     -10,
     {"15:Assurance ?", "12:Je vais vous plumer  !!!"},
     "Total 20",
     1,
     1},

    // The player's choices
    {"a card to 21 still prompts; c takes a card, 0 stands",
     10,
     {spade(10), heart(7), diamond(5), club(6), spade(13)},
     "c0",
     10,
     {"12:Je vais perdre mon Job  !"},
     "Total 17",
     2,
     1},
    {"double takes one card and ends the hand; the dealer busts",
     10,
     {spade(10), heart(6), diamond(5), club(6), spade(9), heart(13)},
     "D",
     20,
     {"12:Les cartes sont contre moi"},
     "Total 26 Je saute",
     2,
     1},
    {"a doubled hand loses twice the bet",
     10,
     {spade(10), heart(9), diamond(5), club(6), spade(7)},
     "d",
     -20,
     {"12:Je vais vous plumer  !!!"},
     "Total 19",
     2,
     1},
    {"double refused on three cards",
     10,
     {spade(10), heart(8), diamond(2), club(3), spade(4), spade(13)},
     "CDC\r",
     10,
     {"22:Double impossible", "12:Je n'ai pas de chance."},
     "Total 18",
     3,
     2},
    {"wrong keys beep and bring the prompt back",
     10,
     {spade(10), heart(8), diamond(10), club(9)},
     "xN1\r",
     10,
     {"12:Je n'ai pas de chance."},
     "Total 18",
     1,
     1},
    {"a ten and a king are no pair",
     10,
     {spade(10), heart(8), diamond(10), club(13)},
     "P\r",
     10,
     {"22:Pas de paires", "12:Les cartes sont contre moi"},
     "Total 18",
     1,
     2},
    {"no split on three cards",
     10,
     {spade(10), heart(7), diamond(2), club(2), spade(9), heart(5)},
     "CPC\r",
     10,
     {"22:2 jeux impossibles", "12:Quel veinard ."},
     "Total 17",
     3,
     2},
    {"bust: the dealer draws nothing",
     10,
     {spade(10), heart(5), diamond(10), club(6), spade(13)},
     "C",
     -10,
     {"12:Tu voudrais gagner ?"},
     "",
     2,
     1},
    {"ace five five takes an ace and counts 12",
     10,
     {spade(10), heart(7), diamond(1), club(5), spade(5), heart(1)},
     "CC\r",
     -10,
     {"12:Pas de Chance !"},
     "Total 17",
     3,
     1},
    {"a hard 21 that takes an ace is bust",
     10,
     {spade(10), heart(5), diamond(10), club(5), spade(6), heart(1)},
     "CC",
     -10,
     {"12:Pas de Chance !"},
     "",
     3,
     1},
    {"five cards under 21 win 2 to 1 at once",
     10,
     {spade(10), heart(5), diamond(2), club(3), spade(4), heart(2), spade(3)},
     "CCC",
     20,
     {"12:*Tu gagnes (5 cartes)*"},
     "",
     4,
     1},
    {"five cards at 21 prompt; a sixth under 21 wins",
     10,
     {spade(10), heart(5), diamond(1), club(2), spade(2), heart(3), spade(3), spade(5)},
     "CCCC",
     20,
     {"12:*Tu gagnes (5 cartes)*"},
     "",
     5,
     1},

    // The dealer's rule and the comparison
    {"dealer 16 draws",
     10,
     {spade(10), heart(6), diamond(10), club(9), spade(2)},
     "\r",
     10,
     {"12:Je n'ai pas de chance."},
     "Total 18",
     1,
     1},
    {"dealer soft 17 draws",
     10,
     {spade(6), heart(1), diamond(10), club(9), diamond(3)},
     "\r",
     -10,
     {"12:\xFE Hmm ..."},
     "Total 20",
     1,
     1},
    {"dealer hard 17 stands",
     10,
     {spade(10), heart(7), diamond(10), club(9)},
     "\r",
     10,
     {"12:Je n'ai pas de chance."},
     "Total 17",
     1,
     1},
    {"dealer soft 18 stands",
     10,
     {spade(7), heart(1), diamond(10), club(9)},
     "\r",
     10,
     {"12:Je n'ai pas de chance."},
     "Total 18",
     1,
     1},
    {"dealer ace six ten counts 17 and stands",
     10,
     {spade(6), heart(1), diamond(10), club(9), diamond(13)},
     "\r",
     10,
     {"12:Je n'ai pas de chance."},
     "Total 17",
     1,
     1},
    {"dealer bust pays a standing 17",
     10,
     {spade(10), heart(6), diamond(10), club(7), spade(8)},
     "\r",
     10,
     {"12:Tu es sur que ..."},
     "Total 24 Je saute",
     1,
     1},
    {"equal totals: Egalite and no remark",
     10,
     {spade(10), heart(9), diamond(10), club(9)},
     "\r",
     0,
     {"24:Egalite"},
     "Total 19",
     1,
     1},

    // Splits: the main hand is settled first, then the second, with the second's remark
    {"split, both hands stand: the dealer plays once",
     10,
     {spade(10), heart(5), diamond(7), club(7), spade(12), heart(11), diamond(13)},
     "P\r\r",
     20,
     {"12:Tu es sur que ..."},
     "Total 25 Je saute",
     3,
     1},
    {"split with a doubled main hand, the second ties over the first remark",
     10,
     {spade(10), heart(8), diamond(8), club(8), spade(3), spade(9), heart(13)},
     "PD\r",
     20,
     {"12:Quel veinardEgalite"},
     "Total 18",
     4,
     1},
    {"split, second hand bust: the main hand is settled against the dealer",
     10,
     {spade(10), heart(6), diamond(9), club(9), heart(2), diamond(10), spade(5), heart(13),
      spade(3)},
     "PDC",
     10,
     {"12:\xFE Hmm ..."},
     "Total 19",
     5,
     1},
    {"split, main hand bust: the dealer still plays for the second hand",
     10,
     {spade(10), heart(6), diamond(9), club(9), spade(5), spade(13), heart(12), spade(4)},
     "PC\r",
     -20,
     {"16:Vous sautez!", "12:\xFE Hmm ..."},
     "Total 20",
     4,
     1},
    {"split, both hands bust: the dealer draws nothing",
     10,
     {spade(10), heart(6), diamond(9), club(9), spade(5), spade(13), heart(5), heart(13)},
     "PCC",
     -20,
     {"16:Vous sautez!", "12:\xFE Hmm ..."},
     "",
     5,
     1},
    {"split aces: an ace makes 12, and 21 on two cards is no natural",
     10,
     {spade(10), heart(8), diamond(1), club(1), spade(1), spade(8), heart(13)},
     "pC\r\r",
     20,
     {"12:Je vais perdre mon Job  !"},
     "Total 18",
     4,
     1},
    {"split kings; a second split is refused on either hand",
     10,
     {spade(10), heart(9), diamond(13), club(13), spade(7), heart(8)},
     "PP\rP\r",
     -20,
     {"22:2 jeux impossibles", "22:2 jeux impossibles", "12:Je vais vous plumer  !!!"},
     "Total 19",
     3,
     3},
    {"five cards on the main hand of a split end the round, the second hand unsettled",
     10,
     {spade(10), heart(8), diamond(2), club(2), spade(3), spade(4), heart(3), heart(4)},
     "PCCC",
     20,
     {"12:*Tu gagnes (5 cartes)*"},
     "",
     5,
     1},
};

// GoogleTest finds this function through the namespace of RoundCase, so it has to stay beside the
// type. Without it a failure would print the entry as raw bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture only carries the parameter; the table is built in the test body, so no state passes
// from one round to the next.
class Round : public ::testing::TestWithParam<RoundCase> {};

TEST_P(Round, SettlesAsThePlayerSawIt) {
  const RoundCase& c = GetParam();
  PlayTable t;
  // The bet comes first: it queues the random values the bet uses up ahead of the cards, and its
  // digits ahead of the answers. In another order the deck would be out of step with the deal.
  t.bet(c.bet, c.cards);
  t.input.type(c.keys);
  t.playRound();

  EXPECT_FLOAT_EQ(t.state().balance, c.change);
  EXPECT_EQ(t.log.messages, c.messages);
  EXPECT_EQ(dealerShows(t), c.dealer);
  // Waits are counted by exact length, taken from the game itself, so this count and the next stay
  // apart only while the two lengths differ.
  EXPECT_EQ(t.waitsOf(t.game.shortWait()), c.shortWaits);
  EXPECT_EQ(t.waitsOf(t.game.pauseLength), c.pauses);
  // A leftover card shows that someone drew less than the entry planned, even where the balance
  // comes out the same.
  EXPECT_EQ(t.random.left(), 0u) << "cards rigged but not dealt";
  EXPECT_TRUE(t.input.empty()) << "keys typed but not read";
}

std::string caseName(const ::testing::TestParamInfo<RoundCase>& info) {
  std::string name;
  // GoogleTest accepts only letters, digits and underscores here, so "dealer 16 draws" becomes
  // "dealer_16_draws". The cast is needed because isalnum is undefined for a negative char.
  for (const char* p = info.param.name; *p; ++p)
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

// Each entry becomes a test of its own that can be run alone by name. Two entries whose names turn
// out equal after the replacement are rejected by GoogleTest.
INSTANTIATE_TEST_SUITE_P(Rounds, Round, ::testing::ValuesIn(rounds), caseName);

}  // namespace
}  // namespace blackjack::testing
