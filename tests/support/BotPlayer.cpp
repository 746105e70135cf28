/*
 * Plays the game without a person by making up keys when it is asked for one. nextKey hands out
 * the front of typing_ and refills that queue only when it is empty, with a whole bet line or a
 * single decision key, depending on whether the console shows its cursor. Both fillers add at
 * least one key, so the queue has a front to take. watch must be called before the first wait
 * without a deadline, because the game is read through game_ there.
 */
#include "support/BotPlayer.h"

#include <string>

#include "game/Game.h"

namespace blackjack::testing {

namespace {

// Mostly good bets, and now and then every kind of refused line.
constexpr const char* oddBets[] = {"0",   "-3",   "abc",    "",     "0.5",
                                   "600", "1,5",  "&HFFFF", "1e40", "fin ",
                                   "Fin", "12.5", "500.01", "&17",  "  +7  "};

}  // namespace

BotPlayer::BotPlayer(VirtualClock& clock, int rounds, Chooser choose)
    : clock_(clock), rounds_(rounds), choose_(std::move(choose)) {}

std::optional<Key> BotPlayer::nextKey(std::optional<Micros> deadline) {
  if (deadline) {
    clock_.advanceTo(*deadline);
    return std::nullopt;
  }
  // A line begun is typed to its Return before the cursor is looked at again.
  if (typing_.empty()) {
    if (game_->console.cursorVisible()) {
      typeBet();
    } else {
      typeDecision();
    }
  }
  Key key = typing_.front();
  typing_.pop_front();
  return key;
}

void BotPlayer::typeBet() {
  std::string line;
  // With rounds_ at 3, FIN is first typed at a bet entry where roundNumber is 4.
  if (game_->state.roundNumber > rounds_) {
    line = "FIN";
  } else if (choose_(20) == 0) {
    // choose_ must stay below its bound, or this reads past the table.
    line = oddBets[choose_(std::size(oddBets))];
  } else {
    // choose_(500) gives 0 to 499, so the bet is 1 to 500.
    line = std::to_string(1 + choose_(500));
  }
  for (char c : line)
    typing_.push_back(keys::character(c));
  typing_.push_back(keys::returnKey);
}

void BotPlayer::typeDecision() {
  static constexpr Key decisions[] = {keys::character('C'),
                                      keys::character('c'),
                                      keys::returnKey,
                                      keys::character('0'),
                                      keys::character('D'),
                                      keys::character('P'),
                                      keys::character('O'),
                                      keys::character('N'),
                                      keys::character('x'),
                                      keys::f10,
                                      keys::up,
                                      keys::character('C'),
                                      keys::returnKey};
  typing_.push_back(decisions[choose_(std::size(decisions))]);
}

}  // namespace blackjack::testing
