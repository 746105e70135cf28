// The engine's forecast against many rounds of the real game: a bot plays the engine's best
// choice at every prompt through the step machine, the cards coming from the game's own draw
// (misses, the reshuffle of the 50th miss and all) with a seeded source. Each round starts
// from the same small pack and the same opening, the hole dealt at random from what is left;
// the mean result must lie within three standard errors of the engine's value of the first
// prompt, and the share of each ending (five-card win, win, loss, tie, a hand bust) within
// three standard errors of the engine's chance of it. ODDS_AGREEMENT_ROUNDS sets the number of
// rounds of each case (a longer run).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "base/Key.h"
#include "display/Screen.h"
#include "odds/DealtRound.h"
#include "odds/Odds.h"
#include "play/RunGame.h"
#include "wait/KeyInput.h"

namespace blackjack::testing {
namespace {

constexpr int earlierRound = -1;  // the mark of a card gone before the round

struct Case {
  const char* name;
  int up, first, second;
  std::vector<int> unseen;  // ranks left: the hole and the pack
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// The game's seeded source, except that the opening's up card and two player cards come out
// as chosen and the hole is any card left, picked at once (so no reshuffle comes before the
// first prompt). It notes every card dealt and its hand.
class OpeningSource final : public RandomSource {
 public:
  explicit OpeningSource(std::int64_t seed) { random_.seedRandom(seed); }
  void seedRandom(std::int64_t) override {}
  double nextRandom() override;

  void newRound() { dealt.clear(); }

  const Game* game = nullptr;
  int up = 0, first = 0, second = 0;
  std::vector<DealtCard> dealt;

 private:
  double chosen(int slot) { return RiggedRandom::valueOfSlot(slot); }
  GameRandom random_;
};

double OpeningSource::nextRandom() {
  const TableState& s = game->state;
  if (s.dealerCardCount == 0) return random_.nextRandom();  // the bet's discards
  double value;
  if (dealt.size() == 0) {
    value = chosen(up);
  } else if (dealt.size() == 1) {
    std::vector<int> free;
    for (int slot = 1; slot <= deckSize; ++slot)
      if (s.dealtInRound[slot] == 0 && slot != first && slot != second) free.push_back(slot);
    value = chosen(free[static_cast<std::size_t>(random_.nextRandom() * double(free.size()))]);
  } else if (dealt.size() == 2) {
    value = chosen(first);
  } else if (dealt.size() == 3) {
    value = chosen(second);
  } else {
    value = random_.nextRandom();
  }
  // A pick that lands on a card in the pack takes it.
  const int slot = static_cast<int>(53 * value);
  if (slot >= 1 && slot <= deckSize && s.dealtInRound[slot] == 0) {
    dealt.push_back({slot, s.handIndex});
  }
  return value;
}

class NoScreen final : public Screen {
 public:
  void present(const Console&) override {}
  void bell() override {}
};

// Answers the bet prompt with 1 and every question with the engine's best choice.
class EngineBot final : public KeyInput {
 public:
  EngineBot(VirtualClock& clock, OpeningSource& source) : clock_(clock), source_(source) {}

  std::optional<Key> nextKey(std::optional<Micros> deadline) override {
    if (deadline) {
      clock_.advanceTo(*deadline);
      return std::nullopt;
    }
    if (typing_.empty()) decide();
    const Key key = typing_.front();
    typing_.erase(typing_.begin());
    return key;
  }

  const Game* game = nullptr;
  Step step = Step::startRound;

 private:
  void decide() {
    if (step == Step::promptBet) {
      typing_ = {keys::character('1'), keys::returnKey};
      return;
    }
    const TableState& s = game->state;
    odds::RankCounts gone{};
    for (int slot = 1; slot <= deckSize; ++slot)
      if (s.dealtInRound[slot] != 0 && s.dealtInRound[slot] != s.roundNumber)
        ++gone[rankOfSlot(slot)];
    const odds::Situation known =
        knownAt(s, source_.dealt, gone,
                step == Step::offerInsurance ? odds::Moment::insurance : odds::Moment::play);
    switch (bestChoice(known)) {
      case odds::Choice::carte:
        typing_ = {keys::character('C')};
        break;
      case odds::Choice::doubler:
        typing_ = {keys::character('D')};
        break;
      case odds::Choice::paires:
        typing_ = {keys::character('P')};
        break;
      case odds::Choice::assurance:
        typing_ = {keys::character('O')};
        break;
      default:
        typing_ = {keys::returnKey};
        break;
    }
  }

  // The same prompts come back round after round from the same pack: each is worked out once.
  odds::Choice bestChoice(const odds::Situation& s) {
    std::string key{char(s.at), char(s.dealerUp), char(s.splitSecondHand),
                    char(s.otherHandDoubled)};
    for (odds::Rank r : s.hand)
      key += char(r);
    key += '/';
    for (odds::Rank r : s.otherHand)
      key += char(r);
    key += '/';
    for (int n : s.gone)
      key += char(n);
    const auto found = known_.find(key);
    if (found != known_.end()) return found->second;
    return known_[key] = odds::evaluate(s).best;
  }

  VirtualClock& clock_;
  OpeningSource& source_;
  std::vector<Key> typing_;
  std::map<std::string, odds::Choice> known_;
};

int roundsOfEachCase() {
  const char* text = std::getenv("ODDS_AGREEMENT_ROUNDS");
  return text ? std::max(100, std::atoi(text)) : 10000;
}

class AgreementTest : public ::testing::TestWithParam<Case> {};

TEST_P(AgreementTest, TheBotsMeanAndEndingsLieWithinThreeStandardErrorsOfTheForecast) {
  const Case& c = GetParam();
  // The pack: the opening's three cards and the unseen ones; every other card is gone.
  bool kept[deckSize + 1] = {};
  const auto keep = [&](int rank) {
    for (int slot = rank; slot <= deckSize; slot += 13) {
      if (!kept[slot]) {
        kept[slot] = true;
        return slot;
      }
    }
    throw std::logic_error("no card of that rank is left");
  };
  odds::Situation first;
  first.dealerUp = c.up;
  first.hand = {c.first, c.second};
  VirtualClock clock;
  OpeningSource source(20261224);
  source.up = keep(c.up);
  source.first = keep(c.first);
  source.second = keep(c.second);
  for (int r : c.unseen)
    keep(r);
  for (int slot = 1; slot <= deckSize; ++slot)
    if (!kept[slot]) ++first.gone[rankOfSlot(slot)];
  ASSERT_EQ(odds::problem(first), std::nullopt);
  const odds::Answer forecast = odds::evaluate(first);
  double expected = 0;
  for (const odds::ChoiceValue& v : forecast.choices)
    if (v.choice == forecast.best) expected = v.value;

  NoScreen screen;
  EngineBot bot(clock, source);
  RecordingToneDevice tones(clock);
  Game game(Ports{screen, bot, clock, tones, source}, GameOptions{});
  source.game = &game;
  bot.game = &game;
  startUp(game);

  const odds::Endings endings = odds::endingsOf(first, forecast.best, odds::Method{});

  const int rounds = roundsOfEachCase();
  double sum = 0, squares = 0;
  bool fiveCards = false;
  odds::Endings seen;
  Step step = Step::startRound;
  float before = 0;
  for (int played = 0; played <= rounds;) {
    if (step == Step::startRound) {
      if (played > 0) {
        const double result = game.state.balance - before;
        sum += result;
        squares += result * result;
        const TableState& t = game.state;
        (fiveCards ? seen.five : result > 0 ? seen.win : result < 0 ? seen.loss : seen.tie) += 1;
        // Without a split the second hand's total stays 0.
        if (t.handTotal[mainHand] > 21 || t.handTotal[secondHand] > 21) seen.bust += 1;
        fiveCards = false;
      }
      if (++played > rounds) break;
      before = game.state.balance;
      for (int slot = 1; slot <= deckSize; ++slot)
        game.state.dealtInRound[slot] = kept[slot] ? 0 : earlierRound;
      source.newRound();
    }
    bot.step = step;
    if (step == Step::fiveCardWin) fiveCards = true;
    step = runStep(game, step);
  }
  const double mean = sum / rounds;
  const double spread = std::sqrt((squares / rounds - mean * mean) / (rounds - 1));
  EXPECT_NEAR(mean, expected, 3 * spread)
      << "over " << rounds << " rounds; the engine's best choice at the first prompt is "
      << odds::choiceName(forecast.best);
  const auto agrees = [&](const char* what, double chance, double count) {
    const double share = count / rounds;
    const double error = std::sqrt(chance * (1 - chance) / rounds);
    EXPECT_NEAR(share, chance, 3 * error + 1e-12) << what << " over " << rounds << " rounds";
  };
  agrees("five-card wins", endings.five, seen.five);
  agrees("wins", endings.win, seen.win);
  agrees("losses", endings.loss, seen.loss);
  agrees("ties", endings.tie, seen.tie);
  agrees("rounds with a bust hand", endings.bust, seen.bust);
}

// Packs small enough that the reshuffle of the 50th miss comes into most rounds, into some, or
// hardly any. With one card in the pack the player's card comes from a reshuffled pack 38
// times in 100: left out, the forecast would be 0.078 higher, beyond three standard errors.
const Case cases[] = {
    {"OneCardInThePack", 6, 10, 4, {10, 5}},
    {"FourCardsLeft", 6, 10, 4, {2, 5, 10, 8}},
    {"SevenCardsLeftDouble", 5, 6, 3, {2, 10, 10, 4, 7, 9, 3}},
    {"TwentyCardsLeftSoft", 7, 1, 6, {2, 2, 3,  3,  4,  4,  5,  5, 6, 7,
                                      8, 9, 10, 10, 11, 12, 13, 1, 9, 8}},
};

INSTANTIATE_TEST_SUITE_P(SmallPacks, AgreementTest, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blackjack::testing
