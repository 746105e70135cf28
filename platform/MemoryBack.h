#pragma once

namespace blackjack::platform {

// Gives the memory freed by a finished piece of work back to the system: the allocator keeps
// freed pages otherwise, and the game's resident memory would stay at the largest question's.
void giveMemoryBack();

}  // namespace blackjack::platform
