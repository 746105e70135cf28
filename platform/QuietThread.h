#pragma once

#include <functional>
#include <stop_token>
#include <thread>

namespace blackjack::platform {

// A thread with every signal blocked but the game's own faults (and the threads it starts,
// which inherit that), so that every signal reaches the game's thread, which acts on it. Throws
// std::system_error when no thread can be started.
std::jthread startQuietThread(std::function<void(std::stop_token)> work);

}  // namespace blackjack::platform
