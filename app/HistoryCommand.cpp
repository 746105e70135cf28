#include "app/HistoryCommand.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string_view>
#include <vector>

#include "app/CommandTexts.h"
#include "app/I18n.h"
#include "base/VisibleText.h"
#include "coach/Coach.h"
#include "game/Game.h"
#include "history/LineWriter.h"
#include "platform/QuietThread.h"
#include "play/RunGame.h"

namespace blackjack::app {

namespace {

std::string errorText(const platform::HistoryError& error) {
  return filled(tr("the history cannot be kept in %s: %s"),
                {visibleText(error.file.string()), std::strerror(error.error)});
}

}  // namespace

std::string historyNoPlaceText() {
  return tr("the history has no place: neither XDG_STATE_HOME nor HOME is a full path");
}

std::string historyReadErrorText(const platform::HistoryError& error) {
  return filled(tr("the history cannot be read from %s: %s"),
                {visibleText(error.file.string()), std::strerror(error.error)});
}

GameHistory::GameHistory(const Options& options)
    : keeping_(options.keepHistory), coached_(options.coach) {
  if (!keeping_ && !options.continueSession) return;
  const std::optional<std::filesystem::path> path = platform::historyPath();
  if (!path) {
    problem_ = historyNoPlaceText();
    return;
  }
  file_.emplace(*path);
  if (!options.continueSession) return;
  try {
    const auto sessions = history::parseHistory(file_->read());
    // A history that cannot be read is set aside at the first round's end; the game starts at 0.
    if (sessions && !sessions->empty()) startBalance_ = sessions->back().endBalance();
  } catch (const platform::HistoryError& error) {
    problem_ = historyReadErrorText(error);
  }
}

void GameHistory::run(Game& game, coach::Coach* coach) {
  // Declared first, so that however the game ends the last line is on disk before what went
  // wrong with the file is told: the writer goes last, after the recorder feeding it.
  std::optional<history::LineWriter> writer;
  std::optional<history::SessionRecorder> recorder;
  if (keeping_ && file_ && coach != nullptr) {
    history::SessionLine session;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char started[32];
    std::strftime(started, sizeof started, "%Y-%m-%d %H:%M:%S", &local);
    session.started = started;
    session.id = std::to_string(now) + "-" + std::to_string(getpid());
    session.startBalance = startBalance_;
    writer.emplace([this](const history::SessionLine& s) { keep(s); }, platform::startQuietThread);
    recorder.emplace(
        *coach, coach->figures(), coached_, std::move(session),
        [&writer](const history::SessionLine& s) { writer->hand(s); },
        [&writer] { writer->settle(); });
    recorder->attach(game);
  }
  startUp(game);
  game.state.balance = startBalance_;
  runUntil(game, Step::startRound, Step::gameOver);
}

void GameHistory::keep(const history::SessionLine& session) {
  try {
    const auto aside = file_->rewrite([&](std::string_view now) -> std::optional<std::string> {
      std::optional<std::vector<history::SessionLine>> sessions = history::parseHistory(now);
      if (!sessions) return std::nullopt;
      history::keepSession(*sessions, session);
      return history::historyText(*sessions);
    });
    if (aside) setAside_ = aside;
  } catch (const platform::HistoryError& error) {
    noted(error);
  } catch (const std::bad_alloc&) {
    // On the writer's thread there is nobody to hand the failure to: told after the game,
    // like any other line that could not be written.
    outOfMemory_ = true;
  }
}

void GameHistory::noted(const platform::HistoryError& error) {
  try {
    if (problem_.empty()) problem_ = errorText(error);
  } catch (const std::bad_alloc&) {
    // No memory even for the words: they are written after the game, when there is again.
    outOfMemory_ = true;
  }
}

std::string GameHistory::afterGame() const {
  std::string out;
  if (setAside_) {
    out += "blackjack: " +
           filled(tr("the history could not be read; it was set aside as %s and a new one begun"),
                  {visibleText(setAside_->string())}) +
           "\n";
  }
  std::string problem = problem_;
  if (problem.empty() && outOfMemory_)
    problem = errorText(platform::HistoryError(file_->file(), ENOMEM));
  if (!problem.empty()) out += "blackjack: " + problem + "\n";
  return out;
}

}  // namespace blackjack::app
