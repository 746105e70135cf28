#include "platform/MemoryBack.h"

#include <malloc.h>

namespace blackjack::platform {

void giveMemoryBack() {
  malloc_trim(0);
}

}  // namespace blackjack::platform
