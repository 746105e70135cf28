#include "app/odds/ResourceFailure.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>

#include "app/I18n.h"

namespace blackjack::app {

namespace {

// Looked up in the catalogue before the failure: there may be no memory left to load it then.
const char* noMemory = nullptr;
const char* noThread = nullptr;
const char* neither = nullptr;

[[noreturn]] void onTerminate() {
  // A thread that cannot be started while others run leaves them to be destroyed unjoined,
  // which ends the program with no exception in hand.
  const std::exception_ptr thrown = std::current_exception();
  const char* why = thrown ? resourceFailure(thrown) : neither;
  if (why == nullptr) std::abort();
  if (!tellResourceFailure(why)) {
    // Another thread tells it and ends the program.
    for (;;)
      ::pause();
  }
  ::_exit(resourceFailed);
}

void lookUpTexts() {
  if (noMemory != nullptr) return;
  noMemory = tr("not enough memory");
  noThread = tr("cannot start a thread");
  neither = tr("not enough memory or threads");
}

}  // namespace

bool tellResourceFailure(const char* why) {
  // Threads that meet the failure at once would tell it over one another.
  static std::atomic<bool> told{false};
  if (told.exchange(true)) return false;
  for (const char* part : {"blackjack: ", why, "\n"}) {
    if (::write(STDERR_FILENO, part, std::strlen(part)) < 0) break;
  }
  return true;
}

const char* resourceFailure(const std::exception_ptr& thrown) {
  lookUpTexts();
  try {
    std::rethrow_exception(thrown);
  } catch (const std::bad_alloc&) {
    return noMemory;
  } catch (const std::system_error&) {
    return noThread;
  } catch (...) {
    return nullptr;
  }
}

void endOnResourceFailure() {
  lookUpTexts();
  // The C library loads its unwinder the first time an exception passes one of its own frames
  // (std::call_once's); with no memory left by then it aborts the program. Loaded now.
  void* frame = nullptr;
  ::backtrace(&frame, 1);
  std::set_terminate(onTerminate);
}

}  // namespace blackjack::app
