#pragma once

namespace blackjack::platform {

// Gives the memory freed by a finished piece of work back to the system: the allocator keeps
// freed pages otherwise, and the game's resident memory would stay at the largest question's.
void giveMemoryBack();

// Before any worker starts: a few allocation pools shared by every thread, instead of one for
// each of the many short threads of the coach's engine. Each pool keeps pages the others
// cannot reuse and that giving back does not reach: after 300 coached rounds the game holds
// 130 MB at a prompt with a pool per thread, 12 to 35 MB with four (bench/coach_memory).
void shareMemoryPools();

}  // namespace blackjack::platform
