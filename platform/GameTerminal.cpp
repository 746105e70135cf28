/*
 * Loads a terminal's description, then keeps a clock and a terminal built from it behind one
 * pointer. The screen and the key input handed out are the same Terminal object. References from
 * the accessors last only as long as the GameTerminal.
 */
#include "platform/GameTerminal.h"

#include <langinfo.h>

#include <string_view>

#include "platform/SystemClock.h"
#include "platform/Terminal.h"

namespace blackjack::platform {

std::variant<TerminalDescription, std::string> loadTerminalDescription(int inFd, int outFd) {
  std::variant<TerminalCodes, std::string> described = describeTerminal(inFd, outFd);
  if (auto* problem = std::get_if<std::string>(&described)) return std::move(*problem);
  return std::make_shared<const TerminalCodes>(std::get<TerminalCodes>(std::move(described)));
}

// The clock comes first: the terminal keeps it, and is given back before it goes.
struct GameTerminal::Parts {
  // Without an earlier setlocale, nl_langinfo answers for the "C" locale, and the codes are chosen
  // as for a terminal without UTF-8.
  Parts(const TerminalCodes& codes, int inFd, int outFd, bool askToGrow, bool wantsAside)
      : terminal(clock, localeGlyphs(),
                 codesForCharacterSet(codes, std::string_view(nl_langinfo(CODESET)) == "UTF-8"),
                 inFd, outFd, askToGrow, wantsAside) {}

  SystemClock clock;
  Terminal terminal;
};

GameTerminal::GameTerminal(const TerminalDescription& description, int inFd, int outFd,
                           bool askToGrow, bool wantsAside)
    : parts_(std::make_unique<Parts>(*description, inFd, outFd, askToGrow, wantsAside)) {}

// Defaulted here, where Parts is complete: unique_ptr cannot delete the incomplete type the header
// declares.
GameTerminal::~GameTerminal() = default;

Screen& GameTerminal::screen() {
  return parts_->terminal;
}

KeyInput& GameTerminal::input() {
  return parts_->terminal;
}

void GameTerminal::wakeWith(const WakeUp& wakeUp) {
  parts_->terminal.wakeWith(wakeUp);
}

Clock& GameTerminal::clock() {
  return parts_->clock;
}

bool GameTerminal::tableShown() const {
  return parts_->terminal.tableShown();
}

}  // namespace blackjack::platform
