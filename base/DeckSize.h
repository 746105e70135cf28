#pragma once

namespace blackjack {

// The one pack of the game: 52 slots, four runs of ace to king.
inline constexpr int deckSize = 52;

}  // namespace blackjack
