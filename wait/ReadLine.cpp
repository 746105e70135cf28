#include "wait/ReadLine.h"

#include "display/Console.h"
#include "display/LineEntry.h"
#include "wait/Wait.h"

namespace blackjack {

std::string readLine(Console& console, Wait& wait) {
  LineEntry entry(console);
  do {
    console.showCursor();
  } while (!entry.feed(wait.lineKey()));
  console.hideCursor();
  // An F10 pressed while the line was typed flips the sound now.
  wait.endLine();
  return entry.text();
}

}  // namespace blackjack
