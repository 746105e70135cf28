#pragma once

#include <functional>

#include "coach/SessionFigures.h"
#include "game/RoundWatcher.h"
#include "history/SessionLine.h"

namespace blackjack::history {

// Follows the rounds beside the coach (or the bare session's figures) and hands on the
// session's line at the end of every round, so that a game cut short loses only the round in
// play, which is not counted. It passes everything the round tells on to the watcher it stands
// in front of, first.
class SessionRecorder final : public RoundWatcher {
 public:
  using RoundEnded = std::function<void(const SessionLine&)>;
  using RoundBegins = std::function<void()>;

  // `session` holds the id, the start and the starting balance; `figures` are those `inner`
  // keeps, the coach's counts among them when `coached`.
  SessionRecorder(RoundWatcher& inner, const coach::SessionFigures& figures, bool coached,
                  SessionLine session, RoundEnded roundEnded, RoundBegins roundBegins = {});

  // After the inner watcher's own attach: from then on what the round tells comes here.
  void attach(Game& game);

  void happened(const RoundEvent& event) override;

  const SessionLine& session() const { return session_; }

 private:
  RoundWatcher& inner_;
  const coach::SessionFigures& figures_;
  bool coached_;
  SessionLine session_;
  RoundEnded roundEnded_;
  RoundBegins roundBegins_;  // told as a bet is accepted
};

}  // namespace blackjack::history
