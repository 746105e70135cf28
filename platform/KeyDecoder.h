#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "base/Clock.h"
#include "base/Key.h"

namespace blackjack::platform {

// Turns the bytes a terminal sends into the game's keys, once, at the edge of the program.
// It takes bytes and the time they were read and never sleeps, so the Escape delay is tested
// without waiting.
//
// - Return arrives as 13 or 10, Backspace as 127 or 8; both become the PC's codes 13 and 8.
// - Escape alone is only known when nothing follows it for `escapeDelay`; an Escape followed
//   by another Escape is an Escape key, and the second one starts afresh.
// - Keys without a character become code 0 and their PC scan code, in the forms that xterm
//   (normal and application cursor mode), rxvt, tmux/screen and the Linux console send; the
//   keypad in application mode types its characters.
// - Every other sequence (CSI with parameters or modifiers, SS3, OSC, DCS and other strings,
//   bracketed-paste markers, mouse reports, Alt with a key) is swallowed whole; one left
//   unfinished for `escapeDelay` is dropped.
// - UTF-8 becomes the code page 437 byte of its character, or nothing where there is none or
//   where that byte is the code of Return, Backspace or Escape.
class KeyDecoder {
 public:
  static constexpr Micros escapeDelay{40'000};

  // Bytes read from the terminal at `now` (any clock, as long as it is always the same one).
  void feed(std::string_view bytes, Micros now);
  // The next key, if one is whole. At `now`, a sequence left unfinished since its last byte
  // for escapeDelay is settled first: a lone Escape is the Escape key, the rest is dropped.
  std::optional<Key> next(Micros now);
  // When next() would settle what is left unfinished; nothing when nothing is.
  std::optional<Micros> settleAt() const;
  // Forgets the keys decoded and the sequence begun.
  void clear();

 private:
  enum class State {
    ground,
    utf8,           // inside a UTF-8 character
    escape,         // after ESC
    csi,            // after ESC [
    linuxFunction,  // after ESC [ [ : the Linux console's F1..F5
    mouse,          // the three raw bytes of an X10 mouse report, after ESC [ M
    ss3,            // after ESC O
    string,         // OSC, DCS, SOS, PM, APC: up to BEL or ESC backslash
    stringEscape,   // ESC inside a string
  };

  void take(std::uint8_t byte);
  void takeGround(std::uint8_t byte);
  void takeUtf8(std::uint8_t byte);
  void takeEscape(std::uint8_t byte);
  void takeCsi(std::uint8_t byte);
  void takeSs3(std::uint8_t byte);
  void takeLinuxFunction(std::uint8_t byte);
  void takeString(std::uint8_t byte);
  void beginUtf8(std::uint8_t lead, bool keep);
  void takeParameter(std::uint8_t byte);
  void settle(Micros now);
  void emit(Key key) { keys_.push_back(key); }
  void emitScan(std::optional<std::uint8_t> scan);

  State state_ = State::ground;
  Micros lastByte_{0};
  // Parameters of the CSI or SS3 sequence: a key has at most one plain number.
  int length_ = 0;  // bytes after the introducer
  int number_ = 0;
  bool hasNumber_ = false;
  bool plain_ = true;  // nothing but digits so far
  // The UTF-8 character being read.
  char32_t codepoint_ = 0;
  int utf8Left_ = 0;
  int utf8Length_ = 0;
  bool utf8Keep_ = true;  // false after ESC: Alt with a letter is swallowed
  int mouseLeft_ = 0;
  std::deque<Key> keys_;
};

}  // namespace blackjack::platform
