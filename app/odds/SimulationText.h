#pragma once

// A simulation's texts: what is played, and the figures of the rounds played (the mean with
// its interval, how the rounds ended, how fast they went), every line within 80 columns in
// every language.

#include <string>

#include "simulation/Simulation.h"

namespace blackjack::app {

// The first line: how many rounds, how the pack is dealt, the bet.
std::string setupText(long rounds, bool freshPack);

std::string tallyText(const char* title, const simulation::Tally& tally, double seconds,
                      int threads);

}  // namespace blackjack::app
