#include "history/SessionRecorder.h"

#include <algorithm>
#include <utility>

#include "game/Game.h"

namespace blackjack::history {

SessionRecorder::SessionRecorder(RoundWatcher& inner, const coach::SessionFigures& figures,
                                 bool coached, SessionLine session, RoundEnded roundEnded)
    : inner_(inner),
      figures_(figures),
      coached_(coached),
      session_(std::move(session)),
      roundEnded_(std::move(roundEnded)) {
  session_.best = session_.worst = session_.startBalance;
}

void SessionRecorder::attach(Game& game) {
  game.watcher = this;
}

void SessionRecorder::stepRan(Game& game, Step step, Step next) {
  inner_.stepRan(game, step, next);
  if (step != Step::endRound) return;
  const float balance = game.state.balance;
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

void SessionRecorder::asked(Game& game, Question question) {
  inner_.asked(game, question);
}

void SessionRecorder::answered(Game& game, Question question) {
  inner_.answered(game, question);
}

}  // namespace blackjack::history
