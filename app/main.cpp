// The program: options, the terminal and the sound device, the game, and the way out.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string_view>
#include <vector>

#include "app/OddsCommand.h"
#include "app/Options.h"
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
platform::ExitRequest play(ToneDevice& tones, const GameOptions& options) {
  try {
    platform::SystemClock clock;
    platform::Terminal terminal(clock, platform::localeGlyphs(), platform::terminalCodes(),
                                STDIN_FILENO, STDOUT_FILENO);
    GameRandom random;
    Game game(Ports{terminal, terminal, clock, tones, random}, options);
    runGame(game);
    return {};
  } catch (const platform::ExitRequest& request) {
    return request;
  } catch (const std::exception& error) {
    return {1, error.what()};
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (app::isOddsCommand(args)) return app::runOddsCommand(argc, argv);
  const app::CommandLine line = app::parseCommandLine(args, BLACKJACK_VERSION);
  if (line.reply) {
    std::fputs(line.reply->out.c_str(), stdout);
    std::fputs(line.reply->err.c_str(), stderr);
    return line.reply->status;
  }

  // Only the character set comes from the user's locale: it says whether the terminal takes
  // UTF-8. Numbers stay in the C locale's form, with a point, whatever the user's language.
  std::setlocale(LC_CTYPE, "");
  if (auto problem = platform::terminalProblem(STDIN_FILENO, STDOUT_FILENO)) {
    std::fprintf(stderr, "blackjack: %s\n", problem->c_str());
    return 1;
  }

  const std::unique_ptr<ToneDevice> tones = openToneDevice(line.options.sound);
  const platform::ExitRequest outcome = play(*tones, line.options.game);
  closeToneDevice(*tones);
  if (!outcome.message.empty()) std::fprintf(stderr, "blackjack: %s\n", outcome.message.c_str());
  return outcome.status;
}
