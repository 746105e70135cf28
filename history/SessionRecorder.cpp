/*
 * Sits between the game and another watcher, passing events on and building the session's line
 * from them. Only a round's end changes the line: balances come from the event, counts from the
 * figures, and the finished line then goes to the callback. The inner watcher and the figures are
 * held by reference and must outlive the recorder.
 */
#include "history/SessionRecorder.h"

#include <algorithm>
#include <utility>

#include "game/Game.h"

namespace blackjack::history {

SessionRecorder::SessionRecorder(RoundWatcher& inner, const coach::SessionFigures& figures,
                                 bool coached, SessionLine session, RoundEnded roundEnded,
                                 RoundBegins roundBegins)
    : inner_(inner),
      figures_(figures),
      coached_(coached),
      session_(std::move(session)),
      roundEnded_(std::move(roundEnded)),
      roundBegins_(std::move(roundBegins)) {
  session_.best = session_.worst = session_.startBalance;
}

void SessionRecorder::attach(Game& game) {
  game.watcher = this;
}

void SessionRecorder::happened(const RoundEvent& event) {
  // Must come first: the counts copied below are then those after inner has handled this same
  // event.
  inner_.happened(event);
  if (roundBegins_ && std::holds_alternative<BetAccepted>(event)) roundBegins_();
  // Qualified because the class's own RoundEnded, the callback type, hides the event of that name.
  const auto* end = std::get_if<blackjack::RoundEnded>(&event);
  if (end == nullptr) return;
  const float balance = end->balance;
  SessionLine& s = session_;
  ++s.rounds;
  s.balances.push_back(balance);
  s.net = balance - s.startBalance;
  s.best = std::max(s.best, balance);
  s.worst = std::min(s.worst, balance);
  s.naturals = figures_.naturals;
  s.doubles = figures_.doubles;
  s.splits = figures_.splits;
  s.insurances = figures_.insurancesTaken;
  if (coached_) {
    s.offBest = figures_.decisionsOffBest;
    s.givenAway = figures_.expectedGivenAway;
  }
  if (roundEnded_) roundEnded_(s);
}

}  // namespace blackjack::history
