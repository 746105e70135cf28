/*
 * Lists each option followed by its value as separate arguments, the two numbers in decimal.
 */
#include "PlayArguments.h"

namespace blackjack::e2e {

std::vector<std::string> playArguments(int seed, int pauseMilliseconds, const std::string& sound) {
  return {"--seed",     std::to_string(seed),
          "--pause-ms", std::to_string(pauseMilliseconds),
          "--sound",    sound};
}

}  // namespace blackjack::e2e
