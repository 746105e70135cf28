/*
 * Adjusts glibc's malloc process-wide: caps its arenas, trims free pages on request.
 */
#include "platform/MemoryBack.h"

#include <malloc.h>

namespace blackjack::platform {

void giveMemoryBack() {
  malloc_trim(0);
}

void shareMemoryPools() {
  mallopt(M_ARENA_MAX, 4);
}

}  // namespace blackjack::platform
