#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "game/Game.h"

namespace blackjack::app {

// Where the loudspeaker's sounds go.
enum class SoundChoice {
  automatic,  // tones on the audio device where one opens; else the terminal bell for the beep
  bell,       // the terminal bell for the beep, no tones, no device opened
  off,        // no sound at all (F10 still flips the sound effects' switch)
};

struct Options {
  GameOptions game;  // no option: the clock's seconds as seed, a pause of 1.2 s
  SoundChoice sound = SoundChoice::automatic;
  bool coach = false;  // the expected result of each choice beside the table at each question
  bool stats = false;  // the session's figures on stdout once the game ends
};

// What the program answers at once instead of playing: --help, --version, a bad option.
struct Reply {
  int status = 0;
  std::string out;  // for stdout
  std::string err;  // for stderr
};

struct CommandLine {
  Options options;
  std::optional<Reply> reply;  // set: print it and exit with its status
};

// The arguments after the program's name. `version` is the version number printed by
// --version. A bad option or value answers with one line saying what is wrong, then the
// usage, on stderr, and status 2.
CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view version);

std::string usage();

}  // namespace blackjack::app
