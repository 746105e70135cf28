/*
 * Plays back scripted keys against the virtual clock and hands out queued random values, throwing
 * when either runs out where one is needed.
 */
#include "support/Fakes.h"

namespace blackjack::testing {

std::optional<Key> ScriptedInput::nextKey(std::optional<Micros> deadline) {
  if (deadline && *deadline > clock_.now()) waits.push_back(*deadline - clock_.now());
  if (!script_.empty()) {
    const Entry& next = script_.front();
    // Only the front entry is looked at, so a timed key behind an untimed one has to wait for it.
    // A key timed exactly at the deadline still arrives.
    const bool due = next.at ? (!deadline || *next.at <= *deadline) : !deadline;
    if (due) {
      if (next.at) clock_.advanceTo(*next.at);
      Key key = next.key;
      script_.pop_front();
      return key;
    }
  }
  if (!deadline) throw ScriptEnded();
  clock_.advanceTo(*deadline);
  return std::nullopt;
}

void ScriptedInput::type(std::string_view text) {
  for (char c : text)
    type(c == '\r' || c == '\n' ? keys::returnKey : keys::character(c));
}

double RiggedRandom::nextRandom() {
  if (queue_.empty()) throw std::logic_error("the rigged random source has no values left");
  ++drawn;
  double v = queue_.front();
  queue_.pop_front();
  return v;
}

void RiggedRandom::slots(std::initializer_list<int> ss) {
  // Slot 5 queues 5.5 / 53, and 53 times that is 5.5, whose whole part is 5.
  for (int s : ss)
    queue_.push_back(valueOfSlot(s));
}

}  // namespace blackjack::testing
