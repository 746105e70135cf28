// The program: options, the terminal and the sound device, the game, and the way out.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "base/Random.h"
#include "game/Game.h"
#include "platform/ExitRequest.h"
#include "platform/GameTerminal.h"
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

// Plays until the game ends or is left; the terminal is given back before this returns.
platform::ExitRequest play(const platform::TerminalDescription& description, ToneDevice& tones,
                           const GameOptions& options) {
  try {
    platform::GameTerminal terminal(description, STDIN_FILENO, STDOUT_FILENO);
    GameRandom random;
    Game game(Ports{terminal.screen(), terminal.input(), terminal.clock(), tones, random}, options);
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
  const app::CommandLine line = app::parseCommandLine(args, BLACKJACK_VERSION);
  if (line.reply) {
    std::fputs(line.reply->out.c_str(), stdout);
    std::fputs(line.reply->err.c_str(), stderr);
    return line.reply->status;
  }

  // Only the character set comes from the user's locale: it says whether the terminal takes
  // UTF-8. Numbers stay in the C locale's form, with a point, whatever the user's language.
  std::setlocale(LC_CTYPE, "");
  const auto description = platform::loadTerminalDescription(STDIN_FILENO, STDOUT_FILENO);
  if (const auto* problem = std::get_if<std::string>(&description)) {
    std::fprintf(stderr, "blackjack: %s\n", problem->c_str());
    return 1;
  }

  platform::ExitRequest outcome;
  {
    // The device lives as long as the game; going, it lets the sound still queued finish.
    const std::unique_ptr<ToneDevice> tones = openToneDevice(line.options.sound);
    outcome = play(std::get<platform::TerminalDescription>(description), *tones, line.options.game);
  }
  if (!outcome.message.empty()) std::fprintf(stderr, "blackjack: %s\n", outcome.message.c_str());
  return outcome.status;
}
