#pragma once

// The game played on its terminal the way a person types: one key at a time, each key's
// answer taken in whole before the next key goes.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "GameScreen.h"
#include "PtyProgram.h"

namespace blackjack::bench {

// The game with these options on the command line; BLACKJACK_GAME in the environment names
// another build of it than this one's.
Launch gameLaunch(const std::vector<std::string>& options);
// The smallest full-screen ncurses program: clears the screen, writes one character, waits
// for a key.
Launch referenceLaunch();

// Answers the game's prompts. `onWait` sees the terminal at every wait for a key.
class GamePlay {
 public:
  explicit GamePlay(PtyProgram& game) : game_(game) {}

  std::function<void(const PtyProgram&)> onWait;
  // The key whose answer onWait sees ("" at the start).
  const std::string& lastKey() const { return lastKey_; }

  // Takes in the game's start, up to its first prompt.
  void start();
  // Types one key; returns when the last byte of its answer arrived (nothing if none came).
  std::optional<Nanos> press(std::string_view key);
  // Types a bet line key by key, then Return.
  void bet(std::string_view amount);
  // The prompt that waits; throws, with the screen, when none is recognised.
  e2e::Prompt prompt() const;
  // Plays rounds with a bet of 1, standing at every "JOUEZ" and declining insurance, until
  // `wanted` waits.
  void playUntil(e2e::Prompt::Kind wanted);
  // Plays `rounds` rounds from the bet prompt back to it, betting and deciding at random from
  // a fixed seed, so that every run plays the same session: cards, doubles, splits refused
  // and made, insurance taken and declined.
  void playRounds(int rounds);
  // Types FIN at the bet prompt and lets the game end; returns what it ended with.
  Ended leave();

 private:
  PtyProgram& game_;
  std::string lastKey_;
};

}  // namespace blackjack::bench
