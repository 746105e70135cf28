// What a round tells its watcher, in order, for rigged rounds of every kind: the cards as they
// are dealt, the bet, the naturals, the insurance, the doubles and splits, each hand's
// settlement, and the questions with their answers.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/RoundWatcher.h"
#include "play/PlayTable.h"

namespace blackjack::testing {
namespace {

// A watcher hung on the game turns the events of a rigged round into short text lines, which are
// compared with the list written out for that round. The game calls EventLog as things happen,
// EventLog passes the event to describe, and describe builds its line from the small naming
// functions. Comparing text keeps the expected rounds readable and makes a failure show the whole
// course of play. The watcher must be attached before the round starts, or the first events would
// be lost. A hand that is neither the dealer's nor the second is named main, so a new kind of hand
// would need its own name here.
std::string handName(int hand) {
  return hand == dealerHand ? "dealer" : hand == secondHand ? "second" : "main";
}

std::string questionName(Question question) {
  return question == Question::play ? "play" : "insurance";
}

// There is no default branch, so a compiler that checks enum switches can point out a choice added
// later. The question mark after the switch serves a value that matches none of the cases.
std::string choiceName(Choice choice) {
  switch (choice) {
    case Choice::takeCard:
      return "card";
    case Choice::doubleDown:
      return "double";
    case Choice::split:
      return "split";
    case Choice::stand:
      return "stand";
    case Choice::takeInsurance:
      return "take";
    case Choice::refuseInsurance:
      return "refuse";
  }
  return "?";
}

// What is neither a win nor a loss reads as a tie.
std::string resultName(HandResult result) {
  return result == HandResult::win ? "win" : result == HandResult::loss ? "loss" : "tie";
}

// Stream formatting drops needless zeros, so 15 becomes "15" and 7.5 stays "7.5", where
// std::to_string would write six decimals.
std::string number(float amount) {
  std::ostringstream out;
  out << amount;
  return out.str();
}

// A change of the balance, its sign shown.
std::string money(float amount) {
  // Only a gain needs a sign added, since a negative number brings its own: 15 gives "+15", -10
  // gives "-10", and 0 stays "0", as in "settled main tie 0".
  return (amount > 0 ? "+" : "") + number(amount);
}

// One line per event, short enough to read a round as a list.
std::string describe(const RoundEvent& event) {
  // The visit picks the lambda by the event's type. An event type that no lambda accepts does not
  // compile, so a new one has to be given its line here before the tests build again.
  return std::visit(
      Overloaded{
          [](const BetAccepted& e) { return "bet " + number(e.bet); },
          [](const CardDealt& e) {
            // The rank of a face-down card is left out of the line, so the expected lists show it
            // first when the hole card is turned.
            return "card " + handName(e.hand) + " " +
                   (e.faceUp ? std::to_string(e.rank) : std::string("down"));
          },
          [](const HoleCardTurned& e) { return "hole " + std::to_string(e.rank); },
          [](const PackGathered&) { return std::string("pack gathered"); },
          [](const Natural& e) { return "natural " + handName(e.hand); },
          [](const InsuranceSettled& e) {
            // Whether the insurance was won counts only if it was taken; a refusal reads the same
            // with or without a dealer natural.
            return std::string("insurance ") +
                   (e.taken ? (e.won ? "taken won" : "taken lost") : "refused");
          },
          [](const Doubled& e) { return "double " + handName(e.hand); },
          [](const PairSplit&) { return std::string("split"); },
          [](const FiveCardWin& e) { return "five cards " + handName(e.hand); },
          [](const HandSettled& e) {
            return "settled " + handName(e.hand) + " " + resultName(e.result) + " " + money(e.paid);
          },
          [](const RoundEnded& e) { return "round ended " + money(e.balance); },
          [](const Asked& e) {
            // "18/1 in 2" means a total of 18 with one soft ace in two cards, as for an ace and a
            // seven. "18/0 in 2" is the ten and eight, with the same total but no soft ace.
            return "asked " + questionName(e.question) + " " + handName(e.hand) + " " +
                   std::to_string(e.value.total) + "/" + std::to_string(e.value.softAces) + " in " +
                   std::to_string(e.cards);
          },
          [](const Answered& e) {
            // A refused choice is still reported as an answer, with the suffix, and the question
            // is then asked again.
            return "answered " + questionName(e.question) + " " + choiceName(e.choice) +
                   (e.refused ? " refused" : "");
          },
      },
      event);
}

// The event is turned into text during the call, so nothing of it has to be kept once happened
// returns.
struct EventLog final : RoundWatcher {
  void happened(const RoundEvent& event) override { lines.push_back(describe(event)); }
  std::vector<std::string> lines;
};

struct EventCase {
  const char* name;
  // These lines are answered at the bet prompt ahead of the real bet, as "0\r" is in the case that
  // gathers the pack first.
  std::string before;      // lines typed at the bet prompt before the bet of 10
  std::vector<int> cards;  // deck slots in deal order: dealer up, hole, player, player, ...
  // One key answers one question, without Return: "N0" refuses the insurance and then stands.
  // Upper and lower case count alike, as in "CcC".
  std::string keys;
  // The complete list: an event missing, added or out of order fails the case.
  std::vector<std::string> told;
};

// The same card 50 times over, each pick of it a miss once it is dealt.
std::vector<int> withMisses(std::vector<int> cards, std::size_t after, int slot) {
  // The card in the slot must already be dealt by then, otherwise the first copy would be dealt as
  // a card. With after at 1 and the ten of spades, the dealer's up card comes first, then the 50
  // misses, and the pack is gathered before the hole card. The position must not exceed the number
  // of cards.
  cards.insert(cards.begin() + static_cast<std::ptrdiff_t>(after), 50, slot);
  return cards;
}

// The closing balance is the sum of what was settled. Insurance costs half the bet: taken and lost
// on a bet of 10 it gives -5 - 10 = -15, while against a dealer natural it brings 10 and cancels
// the lost bet. In the split with a doubled main hand, 20 - 10 leaves +10. Insurance is settled
// before the hand is played, the hole card is turned before a hand is settled, and the main hand
// is settled before the second. A wrong key leaves a second "asked" line without an "answered"
// one.
const std::vector<EventCase> cases = {
    {"player natural",
     "",
     {spade(9), heart(5), spade(1), diamond(13)},
     "",
     {"bet 10", "card dealer 9", "card dealer down", "card main 1", "card main 13", "natural main",
      "hole 5", "settled main win +15", "round ended +15"}},
    {"insurance taken against a dealer natural",
     "",
     {heart(1), spade(13), diamond(10), club(8)},
     "O",
     {"bet 10", "card dealer 1", "card dealer down", "card main 10", "card main 8",
      "asked insurance main 18/0 in 2", "answered insurance take", "insurance taken won",
      "natural dealer", "hole 13", "settled main loss -10", "round ended 0"}},
    {"insurance taken, no dealer natural",
     "",
     {heart(1), spade(9), diamond(10), club(8)},
     "o\r",
     {"bet 10", "card dealer 1", "card dealer down", "card main 10", "card main 8",
      "asked insurance main 18/0 in 2", "answered insurance take", "insurance taken lost",
      "asked play main 18/0 in 2", "answered play stand", "hole 9", "settled main loss -10",
      "round ended -15"}},
    {"insurance refused against a dealer natural",
     "",
     {heart(1), spade(13), diamond(10), club(8)},
     "\r",
     {"bet 10", "card dealer 1", "card dealer down", "card main 10", "card main 8",
      "asked insurance main 18/0 in 2", "answered insurance refuse", "insurance refused",
      "natural dealer", "hole 13", "settled main loss -10", "round ended -10"}},
    {"insurance refused, no dealer natural",
     "",
     {heart(1), spade(9), diamond(10), club(8)},
     "N0",
     {"bet 10", "card dealer 1", "card dealer down", "card main 10", "card main 8",
      "asked insurance main 18/0 in 2", "answered insurance refuse", "insurance refused",
      "asked play main 18/0 in 2", "answered play stand", "hole 9", "settled main loss -10",
      "round ended -10"}},
    {"double to 21 against a dealer drawing to 19",
     "",
     {spade(10), heart(6), diamond(5), club(6), heart(10), diamond(3)},
     "d",
     {"bet 10", "card dealer 10", "card dealer down", "card main 5", "card main 6",
      "asked play main 11/0 in 2", "answered play double", "double main", "card main 10", "hole 6",
      "card dealer 3", "settled main win +20", "round ended +20"}},
    {"split, the main hand won and the second lost",
     "",
     {spade(10), heart(7), diamond(8), club(8), heart(13), club(5)},
     "P\r\r",
     {"bet 10", "card dealer 10", "card dealer down", "card main 8", "card main 8",
      "asked play main 16/0 in 2", "answered play split", "split", "card main 13",
      "asked play main 18/0 in 2", "answered play stand", "card second 5",
      "asked play second 13/0 in 2", "answered play stand", "hole 7", "settled main win +10",
      "settled second loss -10", "round ended 0"}},
    {"split, the main hand doubled",
     "",
     {spade(10), heart(7), diamond(5), club(5), heart(6), club(13), spade(13)},
     "PD\r",
     {"bet 10",
      "card dealer 10",
      "card dealer down",
      "card main 5",
      "card main 5",
      "asked play main 10/0 in 2",
      "answered play split",
      "split",
      "card main 6",
      "asked play main 11/0 in 2",
      "answered play double",
      "double main",
      "card main 13",
      "card second 13",
      "asked play second 15/0 in 2",
      "answered play stand",
      "hole 7",
      "settled main win +20",
      "settled second loss -10",
      "round ended +10"}},
    {"five cards under 21",
     "",
     {heart(13), spade(8), club(2), diamond(2), heart(2), spade(2), club(3)},
     "CcC",
     {"bet 10", "card dealer 13", "card dealer down", "card main 2", "card main 2",
      "asked play main 4/0 in 2", "answered play card", "card main 2", "asked play main 6/0 in 3",
      "answered play card", "card main 2", "asked play main 8/0 in 4", "answered play card",
      "card main 3", "five cards main", "hole 8", "settled main win +20", "round ended +20"}},
    {"bust",
     "",
     {spade(10), heart(7), diamond(10), club(6), heart(9)},
     "C",
     {"bet 10", "card dealer 10", "card dealer down", "card main 10", "card main 6",
      "asked play main 16/0 in 2", "answered play card", "card main 9", "hole 7",
      "settled main loss -10", "round ended -10"}},
    {"a soft hand, then a tie",
     "",
     {club(10), heart(8), diamond(1), heart(7)},
     "\r",
     {"bet 10", "card dealer 10", "card dealer down", "card main 1", "card main 7",
      "asked play main 18/1 in 2", "answered play stand", "hole 8", "settled main tie 0",
      "round ended 0"}},
    {"a wrong key asks again, a refused split is answered and asked again",
     "",
     {spade(10), heart(8), diamond(9), club(5)},
     "xP\r",
     {"bet 10", "card dealer 10", "card dealer down", "card main 9", "card main 5",
      "asked play main 14/0 in 2", "asked play main 14/0 in 2", "answered play split refused",
      "asked play main 14/0 in 2", "answered play stand", "hole 8", "settled main loss -10",
      "round ended -10"}},
    {"a bet of 0 takes the cards back before the bet",
     "0\r",
     {spade(10), heart(8), diamond(9), club(9)},
     "\r",
     {"pack gathered", "bet 10", "card dealer 10", "card dealer down", "card main 9", "card main 9",
      "asked play main 18/0 in 2", "answered play stand", "hole 8", "settled main tie 0",
      "round ended 0"}},
    {"the pack gathered in the middle of the deal",
     "",
     withMisses({spade(10), heart(8), diamond(9), club(9)}, 1, spade(10)),
     "\r",
     {"bet 10", "card dealer 10", "pack gathered", "card dealer down", "card main 9", "card main 9",
      "asked play main 18/0 in 2", "answered play stand", "hole 8", "settled main tie 0",
      "round ended 0"}},
};

TEST(RoundEvents, EachRoundTellsWhatHappenedInOrder) {
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh table for each case starts the balance at 0, so the closing amount belongs to this
    // round alone.
    PlayTable t;
    EventLog log;
    t.game.watcher = &log;
    // Keys are read in the order typed, so the earlier lines go in before the bet and the answers
    // after it.
    t.input.type(c.before);
    t.bet(10, c.cards);
    t.input.type(c.keys);
    t.playRound();
    EXPECT_EQ(log.lines, c.told);
    // A key left over means that a question the case counted on was not asked, even if the events
    // happen to agree.
    EXPECT_TRUE(t.input.empty()) << "keys left over";
  }
}

}  // namespace
}  // namespace blackjack::testing
