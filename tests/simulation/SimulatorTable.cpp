/*
 * Two choosers for playing the simulator beside the table. One passes each question to the player
 * it wraps, notes the matching key and hands the choice back unchanged, so its keys, in order, can
 * be typed at the table later. The other answers from its own random stream.
 */
#include "SimulatorTable.h"

namespace blackjack::testing {

odds::Choice KeyRecorder::choose(const simulation::Question& q) {
  const odds::Choice c = inner_.choose(q);
  switch (c) {
    case odds::Choice::assurance:
      keys.push_back(keys::character('O'));
      break;
    case odds::Choice::sansAssurance:
      keys.push_back(keys::character('N'));
      break;
    case odds::Choice::rester:
      keys.push_back(keys::returnKey);
      break;
    case odds::Choice::doubler:
      keys.push_back(keys::character(q.hand.size == 2 ? 'D' : 'C'));
      break;
    case odds::Choice::paires:
      keys.push_back(keys::character(q.canSplit ? 'P' : 'C'));
      break;
    case odds::Choice::carte:
      keys.push_back(keys::character('C'));
      break;
  }
  return c;
}

odds::Choice AnyChoice::choose(const simulation::Question& q) {
  std::uniform_int_distribution<int> percent(0, 99);
  const int roll = percent(random_);
  if (q.at == odds::Moment::insurance)
    return roll < 50 ? odds::Choice::assurance : odds::Choice::sansAssurance;
  // One roll serves both tests without overlap: 0 to 39 splits, 85 to 99 doubles, and the rest
  // falls through to a second roll.
  if (q.canSplit && roll < 40) return odds::Choice::paires;
  if (q.hand.size == 2 && roll >= 85) return odds::Choice::doubler;
  const int total = q.hand.total();
  const int hitBelow = total <= 11 ? 90 : total <= 16 ? 55 : total <= 20 ? 15 : 10;
  return percent(random_) < hitBelow ? odds::Choice::carte : odds::Choice::rester;
}

}  // namespace blackjack::testing
