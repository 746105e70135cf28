/*
 * Plays one round by feeding the game a fixed list of slots as its random values and a fixed
 * string of keys, stepping until the next round would start or the keys run out. The source notes
 * the current hand index at each deal, and at a prompt these notes sort the slots into the
 * player's hands. The source reads the game's state through its pointer, so that must be set
 * before the first card.
 */
#include "odds/DealtRound.h"

#include <stdexcept>

#include "display/Screen.h"
#include "play/RunGame.h"

namespace blackjack::testing {

double DealingSource::nextRandom() {
  if (discards > 0) {
    --discards;
    return 0.0;
  }
  if (dealt >= slots.size()) throw std::runtime_error("the round needs more cards than dealt");
  hands.push_back(game->state.handIndex);
  return RiggedRandom::valueOfSlot(slots[dealt++]);
}

namespace {

std::vector<odds::Rank> ranksOf(const std::vector<int>& slots) {
  std::vector<odds::Rank> ranks;
  for (int s : slots)
    ranks.push_back(rankOfSlot(s));
  return ranks;
}

class NoScreen final : public Screen {
 public:
  void present(const Console&) override {}
  void bell() override {}
};

}  // namespace

// Needs the four opening cards dealt; dealt[1], the hole, is left out of the result.
odds::Situation knownAt(const TableState& s, const std::vector<DealtCard>& dealt,
                        const odds::RankCounts& gone, odds::Moment at) {
  odds::Situation k;
  k.at = at;
  k.gone = gone;
  k.dealerUp = rankOfSlot(dealt[0].slot);
  std::vector<int> main{dealt[2].slot}, second;
  // After a split the opening's second card starts the second hand.
  (s.splitState != SplitState::none ? second : main).push_back(dealt[3].slot);
  // Whatever is not the main hand's counts as the second's, so the dealer must not have drawn yet.
  for (std::size_t i = 4; i < dealt.size(); ++i)
    (dealt[i].hand == mainHand ? main : second).push_back(dealt[i].slot);
  if (s.handIndex == secondHand) {
    k.hand = ranksOf(second);
    k.otherHand = ranksOf(main);
    k.splitSecondHand = true;
    k.otherHandDoubled = s.stake[mainHand] == 2 * s.bet;
  } else {
    k.hand = ranksOf(main);
    k.otherHand = ranksOf(second);
  }
  return k;
}

RoundStop playRound(const PackSetup& setup, const std::vector<int>& order,
                    const std::string& keys) {
  VirtualClock clock;
  ScriptedInput input(clock);
  NoScreen screen;
  RecordingToneDevice tones(clock);
  DealingSource source;
  Game game(Ports{screen, input, clock, tones, source}, GameOptions{});
  source.game = &game;
  source.discards = 1;  // a bet of 1 stirs the source once
  // The hole goes second: an order of a, b, c deals up, a, first, second, b, c.
  source.slots = {setup.up, order.front(), setup.first, setup.second};
  source.slots.insert(source.slots.end(), order.begin() + 1, order.end());
  input.type("1\r");
  input.type(keys);

  startUp(game);
  for (int slot : setup.gone)
    game.state.dealtInRound[slot] = -1;  // an earlier round's mark
  RoundStop stop;
  Step step = Step::startRound;
  Step last = step;
  bool begun = false;
  try {
    // The round starts and ends on the same step, so the flag lets the first pass in.
    while (step != Step::startRound || !begun) {
      begun = true;
      // When runStep throws, this still names the step that was waiting for a key, which tells
      // insurance from play.
      last = step;
      step = runStep(game, step);
    }
  } catch (const ScriptEnded&) {
    stop.atPrompt = true;
    std::vector<DealtCard> dealt;
    for (std::size_t i = 0; i < source.dealt; ++i)
      dealt.push_back({source.slots[i], source.hands[i]});
    odds::RankCounts gone{};
    // Suits merge here: slots 5 and 18 both add to rank 5.
    for (int slot : setup.gone)
      ++gone[rankOfSlot(slot)];
    stop.situation =
        knownAt(game.state, dealt, gone,
                last == Step::offerInsurance ? odds::Moment::insurance : odds::Moment::play);
  }
  stop.balance = game.state.balance;
  stop.cardsUsed = source.dealt;
  return stop;
}

}  // namespace blackjack::testing
