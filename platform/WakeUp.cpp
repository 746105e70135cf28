#include "platform/WakeUp.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace blackjack::platform {

WakeUp::WakeUp() : timer_(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {
  if (timer_ < 0)
    throw std::system_error(errno, std::generic_category(), "cannot make the wake-up timer");
}

WakeUp::~WakeUp() {
  close(timer_);
}

void WakeUp::wake() const {
  // Due a nanosecond from now: as good as at once (zero would disarm it).
  const itimerspec soon{{0, 0}, {0, 1}};
  timerfd_settime(timer_, 0, &soon, nullptr);
}

void WakeUp::take() const {
  // Setting the timer again forgets that it rang.
  const itimerspec off{};
  timerfd_settime(timer_, 0, &off, nullptr);
}

}  // namespace blackjack::platform
