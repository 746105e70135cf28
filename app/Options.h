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
  bool coach = false;     // the expected result of each choice beside the table at each question
  bool stats = false;     // the session's figures on stdout once the game ends
  bool askToGrow = true;  // a terminal smaller than the table is asked once to grow

  // The sessions kept between games.
  bool keepHistory = true;       // the session's line in the history file after every round
  bool continueSession = false;  // the balance starts where the last session kept ended
  bool showHistory = false;      // the sessions kept are printed instead of a game
  bool historyTsv = false;       // printed as the file's raw lines
};

// What the program answers at once instead of playing: --help, --version, --rules, a bad option.
struct Reply {
  int status = 0;
  std::string out;     // for stdout
  std::string err;     // for stderr
  bool paged = false;  // a page to read: through the pager where stdout is a terminal
};

struct CommandLine {
  Options options;
  std::optional<Reply> reply;  // set: print it and exit with its status
};

// The arguments after the program's name, read as glibc's getopt_long reads them: long
// options may be abbreviated while the abbreviation is unambiguous, take their value as
// `--name=value` or `--name value`, and `--` ends the options. `version` is the version
// number printed by --version. A bad option or value answers on stderr with one line saying
// what is wrong and one line pointing at --help, and status 2.
//
// The texts go through tr(): the caller sets the locale and the message catalogue first.
CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view version);

}  // namespace blackjack::app
