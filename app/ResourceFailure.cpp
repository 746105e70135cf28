#include "app/ResourceFailure.h"

#include <unistd.h>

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

void say(const char* text) {
  for (const char* part : {"blackjack: ", text, "\n"}) {
    if (::write(STDERR_FILENO, part, std::strlen(part)) < 0) return;
  }
}

[[noreturn]] void onTerminate() {
  // A thread that cannot be started while others run leaves them to be destroyed unjoined,
  // which ends the program with no exception in hand.
  const std::exception_ptr thrown = std::current_exception();
  const char* why = thrown ? resourceFailure(thrown) : neither;
  if (why == nullptr) std::abort();
  say(why);
  ::_exit(resourceFailed);
}

void lookUpTexts() {
  if (noMemory != nullptr) return;
  noMemory = tr("not enough memory");
  noThread = tr("cannot start a thread");
  neither = tr("not enough memory or threads");
}

}  // namespace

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
  std::set_terminate(onTerminate);
}

}  // namespace blackjack::app
