#pragma once

#include <string>
#include <vector>

namespace blackjack::e2e {

// The game's options for a test that needs its own pause or sound: --seed, --pause-ms and
// --sound.
std::vector<std::string> playArguments(int seed, int pauseMilliseconds,
                                       const std::string& sound = "off");

}  // namespace blackjack::e2e
