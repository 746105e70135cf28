#include "display/ReadLine.h"

#include "display/Console.h"
#include "display/LineEntry.h"
#include "sound/Keyboard.h"

namespace blackjack {

std::string readLine(Console& console, Keyboard& keyboard) {
  LineEntry entry(console);
  do {
    console.showCursor();
  } while (!entry.feed(keyboard.lineKey()));
  console.hideCursor();
  // An F10 pressed while the line was typed flips the sound now.
  keyboard.endLine();
  return entry.text();
}

}  // namespace blackjack
