#pragma once

namespace blackjack {

// Each rank as the card faces show it, by rank from 1, the ace, to 13, the king (entry 0 holds
// no rank): the coach's panel names the dealer's card the way the card itself reads. Plain
// characters rather than views, so that the table needs no relocation at start.
inline constexpr char rankNames[14][3]{"",  "A", "2", "3",  "4", "5", "6",
                                       "7", "8", "9", "10", "J", "Q", "K"};

}  // namespace blackjack
