#pragma once

#include "base/TableState.h"
#include "rules/Hand.h"

namespace blackjack {

// One hand of the state record as a value of the rules, and back.
inline HandValue handValue(const TableState& s, int hand) {
  return {s.handTotal[hand], s.softAces[hand]};
}
inline void setHandValue(TableState& s, int hand, HandValue value) {
  s.handTotal[hand] = value.total;
  s.softAces[hand] = value.softAces;
}

}  // namespace blackjack
