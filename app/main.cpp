// The program: options, the terminal and the sound device, the game, and the way out.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "app/HistoryCommand.h"
#include "app/I18n.h"
#include "app/Language.h"
#include "app/Options.h"
#include "app/Pager.h"
#include "app/PlatformMessages.h"
#include "app/odds/OddsCommand.h"
#include "base/Random.h"
#include "coach/Coach.h"
#include "game/Game.h"
#include "odds/Odds.h"
#include "platform/Cores.h"
#include "platform/ExitRequest.h"
#include "platform/GameTerminal.h"
#include "platform/MemoryBack.h"
#include "platform/QuietThread.h"
#include "platform/Signals.h"
#include "platform/WakeUp.h"
#include "play/RunGame.h"
#include "sound/SimpleToneDevices.h"
#ifdef BLACKJACK_HAVE_ALSA
#include "platform/alsa/AlsaToneDevice.h"
#endif

namespace {

using namespace blackjack;

std::unique_ptr<ToneDevice> openToneDevice(app::SoundChoice choice) {
  switch (choice) {
    case app::SoundChoice::off:
      return std::make_unique<SilentToneDevice>();
    case app::SoundChoice::bell:
      return std::make_unique<NoToneDevice>();
    case app::SoundChoice::automatic:
      break;
  }
#ifdef BLACKJACK_HAVE_ALSA
  // Opened at the first sound; where it cannot open, the beep rings the terminal bell.
  return std::make_unique<platform::AlsaToneDevice>();
#else
  return std::make_unique<NoToneDevice>();
#endif
}

// The coach's numbers: the odds engine's, for every situation it can take, on a worker of the
// coach's. The engine's memories go with the question; what they held is given back.
std::optional<odds::Answer> engineAdvice(const odds::Situation& situation, std::stop_token stop) {
  if (odds::problem(situation)) return std::nullopt;
  struct GiveBack {
    ~GiveBack() { platform::giveMemoryBack(); }
  } giveBack;
  odds::Method method;
  method.threads = platform::usableCores();
  method.stop = std::move(stop);
  return odds::evaluate(situation, method);
}

// How the game ended, and whether it got as far as showing its table.
struct Ending {
  platform::ExitRequest request;
  bool tableShown = false;
};

// Plays until the game ends or is left; the terminal is given back before this returns.
Ending play(const platform::TerminalDescription& description, ToneDevice& tones,
            const app::Options& options, coach::Coach* coach, app::GameHistory& history,
            const platform::WakeUp* wakeUp) {
  std::optional<platform::GameTerminal> terminal;
  Ending ending;
  try {
    terminal.emplace(description, STDIN_FILENO, STDOUT_FILENO, options.askToGrow,
                     coach != nullptr && coach->coaching());
    if (wakeUp != nullptr) terminal->wakeWith(*wakeUp);
    GameRandom random;
    Game game(Ports{terminal->screen(), terminal->input(), terminal->clock(), tones, random},
              options.game);
    if (coach != nullptr) coach->attach(game);
    history.run(game, coach);
  } catch (const platform::ExitRequest& request) {
    ending.request = request;
  } catch (const std::exception& error) {
    ending.request = {1, error.what()};
  }
  ending.tableShown = terminal && terminal->tableShown();
  return ending;
}

// Prints what the command line answers instead of playing; the status to exit with.
int printReply(const app::Reply& reply) {
  const bool written = reply.paged
                           ? app::showPage(reply.out)
                           : std::fputs(reply.out.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  std::fputs(reply.err.c_str(), stderr);
  if (!written && !reply.out.empty()) {
    std::fprintf(stderr, "blackjack: %s\n", app::tr("standard output cannot be written"));
    return 1;
  }
  return reply.status;
}

}  // namespace

int main(int argc, char** argv) {
  app::useTheUsersLanguage();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (app::isOddsCommand(args)) return app::runOddsCommand(argc, argv);
  const app::CommandLine line = app::parseCommandLine(args, BLACKJACK_VERSION);
  if (line.reply) return printReply(*line.reply);
  if (line.options.showHistory) return app::printHistory(line.options);

  const auto description = platform::loadTerminalDescription(STDIN_FILENO, STDOUT_FILENO);
  if (const auto* problem = std::get_if<std::string>(&description)) {
    std::fprintf(stderr, "blackjack: %s\n", app::inUsersLanguage(*problem).c_str());
    return 1;
  }

  // The coach's numbers wake the key wait to be shown; without the timer they show at the next
  // key instead.
  std::optional<platform::WakeUp> wakeUp;
  if (line.options.coach) {
    platform::shareMemoryPools();
    try {
      wakeUp.emplace();
    } catch (const std::system_error&) {
    }
  }
  // Without --coach, --stats and the history nothing follows the rounds. The coach's workers
  // are asked to stop and joined when it goes, before the program ends.
  std::optional<coach::Coach> coach;
  if (line.options.coach) {
    coach.emplace(coach::Engine{engineAdvice, platform::startQuietThread, [&wakeUp] {
                                  if (wakeUp) wakeUp->wake();
                                }});
  } else if (line.options.stats || line.options.keepHistory) {
    coach.emplace();
  }

  app::GameHistory history(line.options);
  Ending ending;
  {
    // The device lives as long as the game; going, it lets the sound still queued finish.
    const std::unique_ptr<ToneDevice> tones = openToneDevice(line.options.sound);
    ending = play(std::get<platform::TerminalDescription>(description), *tones, line.options,
                  coach ? &*coach : nullptr, history, wakeUp ? &*wakeUp : nullptr);
  }
  // However the game ended, below the table given back; a game that never showed its table
  // has no session to sum up.
  if (line.options.stats && ending.tableShown)
    std::fputs(coach->figures().report(coach->coaching()).c_str(), stdout);
  std::fputs(history.afterGame().c_str(), stderr);
  const platform::ExitRequest& outcome = ending.request;
  if (!outcome.message.empty()) {
    std::fprintf(stderr, "blackjack: %s\n", app::inUsersLanguage(outcome.message).c_str());
  }
  if (outcome.signal != 0) {
    // Dying of the signal, not exiting with its number: a shell running the game in a loop
    // stops there on Ctrl-C, as it would for any other program.
    std::fflush(nullptr);
    platform::endBySignal(outcome.signal);
  }
  return outcome.status;
}
