#include "coach/AdviceWork.h"

#include <atomic>
#include <exception>
#include <mutex>
#include <new>

namespace blackjack::coach {

// What the worker and the game's thread share: it outlives either of them.
struct AdviceWork::Shared {
  std::mutex mutex;
  State state = State::working;
  std::optional<odds::Answer> answer;
  std::atomic<bool> ended{false};
  std::stop_source stop;
};

std::jthread plainThread(std::function<void(std::stop_token)> work) {
  return std::jthread(std::move(work));
}

AdviceWork::AdviceWork(const Evaluator& evaluate, odds::Situation situation,
                       const StartThread& start, std::function<void()> ready)
    : situation_(std::move(situation)), shared_(std::make_shared<Shared>()) {
  auto work = [shared = shared_, evaluate, situation = situation_,
               ready = std::move(ready)](std::stop_token threadStop) {
    // Stopped either way: by the work let go, or by the thread's own end.
    std::stop_callback alsoStop(threadStop, [&shared] { shared->stop.request_stop(); });
    State state = State::failed;
    std::optional<odds::Answer> answer;
    try {
      answer = evaluate(situation, shared->stop.get_token());
      state = answer ? State::ready : State::none;
    } catch (const odds::Abandoned&) {
      // Given up: nobody looks at it any more.
    } catch (const std::exception&) {
      // No memory or no thread: the question goes without numbers, and the game goes on.
    }
    {
      const std::lock_guard lock(shared->mutex);
      shared->answer = std::move(answer);
      shared->state = state;
    }
    shared->ended = true;
    if (ready && !shared->stop.stop_requested()) ready();
  };
  try {
    thread_ = start(std::move(work));
  } catch (const std::exception&) {
    // No thread to be had: this question goes without numbers.
    shared_->state = State::failed;
    shared_->ended = true;
  }
}

AdviceWork::~AdviceWork() {
  abandon();
}

AdviceWork::State AdviceWork::state() const {
  const std::lock_guard lock(shared_->mutex);
  return shared_->state;
}

const odds::Answer& AdviceWork::answer() const {
  const std::lock_guard lock(shared_->mutex);
  return *shared_->answer;
}

void AdviceWork::abandon() {
  shared_->stop.request_stop();
}

bool AdviceWork::ended() const {
  return shared_->ended;
}

}  // namespace blackjack::coach
