#include "platform/WakeUp.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace blackjack::platform {

WakeUp::WakeUp() {
  int ends[2];
  if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
    throw std::system_error(errno, std::generic_category(), "cannot make the wake-up pipe");
  read_ = ends[0];
  write_ = ends[1];
}

WakeUp::~WakeUp() {
  close(read_);
  close(write_);
}

void WakeUp::wake() const {
  const char byte = 1;
  // A full pipe already holds a wake: nothing is lost.
  while (write(write_, &byte, 1) < 0 && errno == EINTR) {
  }
}

bool WakeUp::take() const {
  char buffer[64];
  bool any = false;
  for (;;) {
    const ssize_t n = read(read_, buffer, sizeof buffer);
    if (n > 0) {
      any = true;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return any;
    }
  }
}

}  // namespace blackjack::platform
