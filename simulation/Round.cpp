/*
 * Runs the round template with the Chooser interface, so each choice is a virtual call.
 */
#include "simulation/Round.h"

#include "simulation/RoundPlay.h"

namespace blackjack::simulation {

RoundResult playRound(Pack& pack, Chooser& player, bool freshPack) {
  return playRoundBy(pack, player, freshPack);
}

}  // namespace blackjack::simulation
