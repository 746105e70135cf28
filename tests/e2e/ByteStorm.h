#pragma once

// Storms of bytes a terminal might send, or garbage might: escape sequences of every kind the
// game does not answer (CSI with parameters, private markers and intermediates, OSC, DCS and
// the other strings, mouse reports, paste markers), random bytes, and long pastes. Each storm
// is made from a seed, so a failing one can be made again.

#include <cstdint>
#include <random>
#include <string>

namespace blackjack::e2e {

class ByteStorm {
 public:
  explicit ByteStorm(std::uint32_t seed) : random_(seed) {}

  // `count` sequences that are no key at all, and characters that are none: nothing reaches
  // the game from them.
  std::string sequencesOfNoKey(int count);
  // `count` sequences that are no key or a key without a character (cursor and function keys,
  // F10 among them: the line entry ignores them all), with the characters of `text` typed one
  // by one between them, some inside bracketed pastes.
  std::string sequencesAround(const std::string& text, int count);
  // `count` random bytes of any value but those in `excluded` (and never ESC O, which starts
  // the keypad's keys, some of which type or end a line).
  std::string randomBytes(int count, const std::string& excluded);

 private:
  int upTo(int last) { return std::uniform_int_distribution<int>(0, last)(random_); }
  char oneOf(const std::string& choices) { return choices[upTo(int(choices.size()) - 1)]; }
  std::string printable(int length);
  std::string noKey();
  std::string keyWithoutCharacter();

  std::mt19937 random_;
};

// The signal keys the terminal turns into signals (Ctrl-C, Ctrl-Z, Ctrl-\) and the line ends:
// what a storm must leave out to stay at the prompt it is sent to.
inline const std::string kSignalAndReturnBytes = "\x03\x1a\x1c\r\n";

}  // namespace blackjack::e2e
