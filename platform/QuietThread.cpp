#include "platform/QuietThread.h"

#include <pthread.h>
#include <signal.h>

#include "platform/Signals.h"

namespace blackjack::platform {

std::jthread startQuietThread(std::function<void(std::stop_token)> work) {
  // Blocked before the thread starts, so no signal can land in it even at its first moment;
  // the caller's mask is put back whether or not the thread could start.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  // A fault is still answered where it happens: blocked, the kernel would end the game by it
  // without the handler that puts the terminal back.
  for (const int fault : crashSignals())
    sigdelset(&all, fault);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  struct PutBack {
    sigset_t& mask;
    ~PutBack() { pthread_sigmask(SIG_SETMASK, &mask, nullptr); }
  } putBack{before};
  return std::jthread(std::move(work));
}

}  // namespace blackjack::platform
