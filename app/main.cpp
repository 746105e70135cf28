// The program: options, the terminal and the sound device, the game, and the way out.

#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "app/I18n.h"
#include "app/Language.h"
#include "app/OddsCommand.h"
#include "app/Options.h"
#include "app/Pager.h"
#include "app/PlatformMessages.h"
#include "game/Game.h"
#include "game/Random.h"
#include "game/RunGame.h"
#include "platform/ExitRequest.h"
#include "platform/SystemClock.h"
#include "platform/Terminal.h"
#include "platform/Terminfo.h"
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

// Lets the sound still queued on the device finish.
void closeToneDevice([[maybe_unused]] ToneDevice& tones) {
#ifdef BLACKJACK_HAVE_ALSA
  if (auto* alsa = dynamic_cast<platform::AlsaToneDevice*>(&tones)) alsa->close();
#endif
}

// Plays until the game ends or is left; the terminal is given back before this returns.
platform::ExitRequest play(ToneDevice& tones, const app::Options& options) {
  try {
    platform::SystemClock clock;
    platform::Terminal terminal(clock, platform::localeGlyphs(), platform::terminalCodes(),
                                STDIN_FILENO, STDOUT_FILENO, options.askToGrow);
    GameRandom random;
    Game game(Ports{terminal, terminal, clock, tones, random}, options.game);
    runGame(game);
    return {};
  } catch (const platform::ExitRequest& request) {
    return request;
  } catch (const std::exception& error) {
    return {1, error.what()};
  }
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

  if (auto problem = platform::terminalProblem(STDIN_FILENO, STDOUT_FILENO)) {
    std::fprintf(stderr, "blackjack: %s\n", app::inUsersLanguage(*problem).c_str());
    return 1;
  }

  const std::unique_ptr<ToneDevice> tones = openToneDevice(line.options.sound);
  const platform::ExitRequest outcome = play(*tones, line.options);
  closeToneDevice(*tones);
  if (!outcome.message.empty()) {
    std::fprintf(stderr, "blackjack: %s\n", app::inUsersLanguage(outcome.message).c_str());
  }
  return outcome.status;
}
