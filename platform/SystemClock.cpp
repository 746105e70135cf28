/*
 * Subtracts accumulated holds from monotonic time to give game time; seconds come from the local
 * wall clock, which holds don't shift.
 */
#include "platform/SystemClock.h"

#include <ctime>

namespace blackjack::platform {

Micros SystemClock::monotonic() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Micros{static_cast<long long>(ts.tv_sec) * 1'000'000 + ts.tv_nsec / 1000};
}

Micros SystemClock::now() {
  return monotonic() - heldTotal_;
}

int SystemClock::secondsOfMinute() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // A leap second, 60, wraps to 0.
  return local.tm_sec % 60;
}

}  // namespace blackjack::platform
