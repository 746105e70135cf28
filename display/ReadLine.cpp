/*
 * Returns an empty line at once, using neither console nor keyboard.
 */
#include "display/ReadLine.h"

#include "display/Console.h"
#include "sound/Keyboard.h"

namespace blackjack {

std::string readLine(Console&, Keyboard&) {
  return {};
}

}  // namespace blackjack
