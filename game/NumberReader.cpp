#include "game/NumberReader.h"

namespace blackjack {

float typedNumberValue(std::string_view) {
  return 0;
}

}  // namespace blackjack
