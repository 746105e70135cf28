// The engine's values against the game itself: from a pack with a few cards left, every order
// of the unseen cards is dealt through the real step machine, and the best play is found by
// trying every key the game accepts at every prompt. At each prompt reached, the engine's
// value of each choice (the reshuffle left out, as the dealt orders never run the pack dry)
// must equal that count.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "odds/DealtRound.h"
#include "odds/Odds.h"
#include "rules/DealerRuleSeam.h"

namespace blackjack::testing {
namespace {

using odds::Choice;

struct Case {
  const char* name;
  int up;
  int first, second;
  std::vector<int> unseen;  // ranks
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Slots for the ranks wanted, taken from the pack in slot order.
class SlotPicker {
 public:
  int take(int rank) {
    for (int slot = rank; slot <= 52; slot += 13) {
      if (!used_[slot]) {
        used_[slot] = true;
        return slot;
      }
    }
    throw std::logic_error("no card of that rank is left");
  }
  std::vector<int> rest() const {
    std::vector<int> slots;
    for (int s = 1; s <= 52; ++s)
      if (!used_[s]) slots.push_back(s);
    return slots;
  }

 private:
  bool used_[53] = {};
};

struct Checked {
  int prompts = 0;
  int choices = 0;
};

class Enumeration {
 public:
  Enumeration(const Case& c) {
    SlotPicker picker;
    setup_.up = picker.take(c.up);
    setup_.first = picker.take(c.first);
    setup_.second = picker.take(c.second);
    std::vector<int> unseen;
    for (int r : c.unseen)
      unseen.push_back(picker.take(r));
    setup_.gone = picker.rest();
    std::sort(unseen.begin(), unseen.end());
    do {
      orders_.push_back(unseen);
    } while (std::next_permutation(unseen.begin(), unseen.end()));
  }

  // The expected balance at the end of the round, over the orders in `members`, all of which
  // have seen the same cards when `keys` are typed.
  double value(const std::string& keys, const std::vector<std::size_t>& members) {
    double sum = 0;
    std::map<std::vector<int>, std::vector<std::size_t>> prompts;
    std::map<std::vector<int>, RoundStop> stops;
    for (std::size_t i = 0; i < members.size();) {
      const RoundStop stop = playRound(setup_, orders_[members[i]], keys);
      // The orders that agree on every card this round used play out alike.
      std::size_t j = i + 1;
      while (j < members.size() && samePrefix(members[i], members[j], stop.cardsUsed))
        ++j;
      if (!stop.atPrompt) {
        sum += double(j - i) * stop.balance;
      } else {
        const std::vector<int> seen = seenCards(members[i], stop.cardsUsed);
        stops[seen] = stop;
        for (std::size_t k = i; k < j; ++k)
          prompts[seen].push_back(members[k]);
      }
      i = j;
    }
    for (const auto& [seen, group] : prompts)
      sum += double(group.size()) * bestAt(keys, group, stops[seen]);
    return sum / double(members.size());
  }

  double all() {
    std::vector<std::size_t> every(orders_.size());
    for (std::size_t i = 0; i < every.size(); ++i)
      every[i] = i;
    return value("", every);
  }

  Checked checked;

 private:
  // Tries every key at the prompt, keeps those the game accepts, and checks the engine.
  double bestAt(const std::string& keys, const std::vector<std::size_t>& group,
                const RoundStop& stop) {
    const bool insurance = stop.situation.at == odds::Moment::insurance;
    const std::vector<std::pair<char, Choice>> tries =
        insurance ? std::vector<std::pair<char, Choice>>{{'O', Choice::assurance},
                                                         {'N', Choice::sansAssurance}}
                  : std::vector<std::pair<char, Choice>>{{'C', Choice::carte},
                                                         {'D', Choice::doubler},
                                                         {'P', Choice::paires},
                                                         {'\r', Choice::rester}};
    std::vector<odds::ChoiceValue> counted;
    for (const auto& [key, choice] : tries) {
      const RoundStop next = playRound(setup_, orders_[group.front()], keys + key);
      // A refused choice brings the same prompt back with no card dealt.
      if (!insurance && next.atPrompt && next.cardsUsed == stop.cardsUsed) continue;
      counted.push_back({choice, value(keys + key, group) - stop.balance});
    }

    const odds::Situation& s = stop.situation;
    EXPECT_EQ(odds::problem(s), std::nullopt);
    const odds::Answer answer = odds::evaluate(s, odds::Method{false});
    ++checked.prompts;
    EXPECT_EQ(answer.choices.size(), counted.size()) << "at prompt after keys '" << keys << "'";
    for (const odds::ChoiceValue& c : counted) {
      const auto found =
          std::find_if(answer.choices.begin(), answer.choices.end(),
                       [&](const odds::ChoiceValue& e) { return e.choice == c.choice; });
      if (found == answer.choices.end()) {
        ADD_FAILURE() << odds::choiceName(c.choice)
                      << " is accepted by the game, not by the engine";
        continue;
      }
      ++checked.choices;
      EXPECT_NEAR(found->value, c.value, 1e-12)
          << odds::choiceName(c.choice) << " after keys '" << keys << "'";
    }
    double best = -1e9;
    for (const odds::ChoiceValue& c : counted)
      best = std::max(best, c.value);
    return stop.balance + best;
  }

  bool samePrefix(std::size_t a, std::size_t b, std::size_t used) const {
    // Slots 0 and 1 of the round are the up card and the hole (order's first), then the
    // player's two cards, then the order's next cards.
    const std::size_t fromOrder = used >= 4 ? used - 3 : std::min<std::size_t>(used, 2) - 1;
    return std::equal(orders_[a].begin(), orders_[a].begin() + long(fromOrder), orders_[b].begin());
  }
  // The cards the player has seen beyond the opening (the hole left out), by rank.
  std::vector<int> seenCards(std::size_t member, std::size_t used) const {
    std::vector<int> seen;
    for (std::size_t i = 1; i + 3 < used; ++i)
      seen.push_back(rankOfSlot(orders_[member][i]));
    return seen;
  }

  PackSetup setup_;
  std::vector<std::vector<int>> orders_;
};

class EnumerationTest : public ::testing::TestWithParam<Case> {};

TEST_P(EnumerationTest, EveryPromptsValuesEqualTheCountOfEveryOrder) {
  Enumeration enumeration(GetParam());
  enumeration.all();
  EXPECT_GT(enumeration.checked.prompts, 0);
  RecordProperty("prompts", enumeration.checked.prompts);
}

// Small packs that cannot run dry within a round, each reaching the rules at stake: a split
// (with doubles on its hands), soft hands, five-card wins, the ace up with insurance, and the
// ten up whose hole is known not to be an ace.
const Case cases[] = {
    {"PairOfEightsAgainstSeven", 7, 8, 8, {5, 9, 10, 11, 12, 13, 10}},
    {"PairOfNinesAgainstTwo", 2, 9, 9, {10, 11, 12, 13, 8, 7, 10}},
    {"SoftHandsAndFiveCards", 6, 1, 2, {2, 3, 2, 10, 9, 12}},
    {"AceUpWithInsurance", 1, 9, 7, {13, 5, 6, 2, 10, 3}},
    {"TenUpNoAceInTheHole", 13, 6, 5, {1, 9, 2, 10, 4, 7}},
};

INSTANTIATE_TEST_SUITE_P(SmallPacks, EnumerationTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The dealer's rule is the rules' own: switched through the test seam, the game and the engine
// change together, and still agree at every prompt. The ace up meets a soft 17 whenever the
// hole is the six.
TEST(DealersRuleTest, SwitchedChangesTheGameAndTheEngineAlike) {
  const Case& aceUp = cases[3];
  double withDraw = 0, withStand = 0;
  for (const bool dealerDraws : {true, false}) {
    SCOPED_TRACE(dealerDraws ? "drawing on soft 17" : "standing on soft 17");
    SoftSeventeenRule rule(dealerDraws);
    Enumeration enumeration(aceUp);
    (dealerDraws ? withDraw : withStand) = enumeration.all();
    EXPECT_GT(enumeration.checked.prompts, 0);
  }
  EXPECT_GT(std::abs(withDraw - withStand), 1e-3);
}

// Later in the pack the dealer's outcomes come from a table built from the rule: one per rule,
// so that the house's answer is the same before and after a switch.
TEST(DealersRuleTest, TheDealersTableFollowsTheRule) {
  odds::Situation s;
  s.dealerUp = 6;
  s.hand = {10, 7};
  for (int r = 2; r <= 5; ++r)
    s.gone[r] = 2;
  ASSERT_EQ(odds::problem(s), std::nullopt);
  const auto stand = [&] { return odds::evaluate(s).choices.back().value; };
  const double house = stand();
  double switched = 0;
  {
    SoftSeventeenRule rule(false);
    switched = stand();
  }
  // Standing on a soft 17 the dealer ends at 17 more often, which ties a 17 instead of beating
  // it at 18 to 21 or busting.
  EXPECT_GT(std::abs(house - switched), 1e-3);
  EXPECT_EQ(stand(), house);
}

}  // namespace
}  // namespace blackjack::testing
