#include "odds/DealtRound.h"

#include <stdexcept>

#include "display/Screen.h"
#include "game/RunGame.h"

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

// What the player knows at the prompt: the hands as the cards went to them, the up card, and
// the cards gone before the round.
odds::Situation knownAt(const Game& game, const DealingSource& source, const PackSetup& setup,
                        Step prompt) {
  const TableState& s = game.state;
  odds::Situation k;
  k.at = prompt == Step::offerInsurance ? odds::Moment::insurance : odds::Moment::play;
  k.dealerUp = rankOfSlot(setup.up);
  for (int slot : setup.gone)
    ++k.gone[rankOfSlot(slot)];
  const bool split = s.splitState > 0;
  std::vector<int> main{setup.first}, second;
  if (split) {
    second.push_back(setup.second);
  } else {
    main.push_back(setup.second);
  }
  for (std::size_t i = 4; i < source.dealt; ++i)
    (source.hands[i] == mainHand ? main : second).push_back(source.slots[i]);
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

class NoScreen final : public Screen {
 public:
  void present(const Console&) override {}
  void bell() override {}
};

}  // namespace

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
    while (step != Step::startRound || !begun) {
      begun = true;
      last = step;
      step = runStep(game, step);
    }
  } catch (const ScriptEnded&) {
    stop.atPrompt = true;
    stop.situation = knownAt(game, source, setup, last);
  }
  stop.balance = game.state.balance;
  stop.cardsUsed = source.dealt;
  return stop;
}

}  // namespace blackjack::testing
