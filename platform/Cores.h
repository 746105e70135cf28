#pragma once

namespace blackjack::platform {

// The processors this process may run on: those of its affinity mask (`taskset`, a container's
// cpuset), not every one the machine has, which the C++ library reports. A question of the
// odds shared out over more threads than there are processors to run them takes longer.
int usableCores();

}  // namespace blackjack::platform
