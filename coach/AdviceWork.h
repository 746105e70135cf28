#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "odds/Odds.h"

namespace blackjack::coach {

// What gives the expected result of each choice: the odds engine, or a stand-in in tests;
// nothing for a situation it cannot take. It runs away from the game's thread and gives up
// (throwing odds::Abandoned) once its stop is requested.
using Evaluator =
    std::function<std::optional<odds::Answer>(const odds::Situation&, std::stop_token)>;

// Starts a thread for the coach's work. The program's blocks every signal in it, so that
// signals reach the game's thread; tests may run the work at once, or when they choose.
using StartThread = std::function<std::jthread(std::function<void(std::stop_token)>)>;
std::jthread plainThread(std::function<void(std::stop_token)> work);

// The numbers of one question, worked out on a thread of their own from the moment the cards
// are known, so that the game never waits for them.
class AdviceWork {
 public:
  enum class State {
    working,
    ready,   // the numbers are in answer()
    none,    // the engine takes no such situation
    failed,  // the engine could not work it out (no memory, no thread)
  };

  // `ready` is called on the worker once the numbers are in (or the engine failed): it wakes
  // the game's key wait, which shows them.
  AdviceWork(const Evaluator& evaluate, odds::Situation situation, const StartThread& start,
             std::function<void()> ready);
  // Asks the engine to stop and waits for it: a work given up is first let go with abandon().
  ~AdviceWork();
  AdviceWork(const AdviceWork&) = delete;
  AdviceWork& operator=(const AdviceWork&) = delete;

  const odds::Situation& situation() const { return situation_; }
  State state() const;
  // The numbers, once ready.
  const odds::Answer& answer() const;
  // Asks the engine to stop, without waiting for it.
  void abandon();
  // Whether the worker has ended, so that letting it go waits for nothing.
  bool ended() const;

 private:
  struct Shared;
  odds::Situation situation_;
  std::shared_ptr<Shared> shared_;
  std::jthread thread_;
};

}  // namespace blackjack::coach
