#pragma once

// The terminal as the program's main sees it: one call that loads its description or says why
// the game cannot run on it, and the terminal taken for the game. Everything behind it (the
// terminal's modes, the key decoder, the output) stays in platform/.

#include <memory>
#include <string>
#include <variant>

namespace blackjack {
class Clock;
class KeyInput;
class Screen;
}  // namespace blackjack

namespace blackjack::platform {

struct TerminalCodes;
class WakeUp;

// The terminal's description from terminfo, as loaded; opaque here.
using TerminalDescription = std::shared_ptr<const TerminalCodes>;

// Checks that both descriptors are a terminal and loads the description of TERM: the
// description, or what is wrong, in one line. Touches nothing.
std::variant<TerminalDescription, std::string> loadTerminalDescription(int inFd, int outFd);

// The terminal taken for the game (see platform/Terminal.h), with the game's clock, which
// stands still while the game is held. Gives the terminal back when it goes.
class GameTerminal {
 public:
  // Throws std::system_error, with the terminal as it was, if it cannot be set up; needs the
  // locale's character set in place. A terminal too small is asked to grow with `askToGrow`;
  // with `wantsAside`, the room for the coach's panel beside the table is asked for too.
  GameTerminal(const TerminalDescription& description, int inFd, int outFd, bool askToGrow,
               bool wantsAside);
  ~GameTerminal();
  GameTerminal(const GameTerminal&) = delete;
  GameTerminal& operator=(const GameTerminal&) = delete;

  Screen& screen();
  KeyInput& input();
  Clock& clock();
  // Whether the table has been drawn (not only the notice of a terminal too small).
  bool tableShown() const;
  // The key wait also ends, with no key, when `wakeUp` is woken (it must outlive the terminal).
  void wakeWith(const WakeUp& wakeUp);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace blackjack::platform
