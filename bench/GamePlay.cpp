/*
 * Drives the game through its terminal as a player would, reading the prompt off the screen and
 * typing an answer to it. Keys go through press, which lets the game settle and then calls onWait,
 * so an observer sees the screen after each answer. start must come first; leave ends the session
 * from the bet prompt.
 */
#include "GamePlay.h"

#include <cstdlib>
#include <iterator>
#include <random>
#include <stdexcept>

namespace blackjack::bench {

Launch gameLaunch(const std::vector<std::string>& options) {
  // BLACKJACK_GAME names another build of the game to measure, for a before and after.
  const char* other = std::getenv("BLACKJACK_GAME");
  Launch launch{{other != nullptr ? other : BLACKJACK_BINARY}, {}, false};
  // This build keeps no history: a round's end would otherwise write the file, and the bytes
  // written would never match those the terminal was shown (nor belong in the home).
  if (other == nullptr) launch.argv.push_back("--no-history");
  launch.argv.insert(launch.argv.end(), options.begin(), options.end());
  return launch;
}

Launch referenceLaunch() {
  return Launch{{REFERENCE_NCURSES_BINARY}, {}, false};
}

void GamePlay::start() {
  game_.settle();
  if (onWait) onWait(game_);
}

std::optional<Nanos> GamePlay::press(std::string_view key) {
  // Set before typing, so that onWait finds the key whose answer it sees.
  lastKey_ = key;
  game_.type(key);
  const std::optional<Nanos> last = game_.settle();
  if (onWait) onWait(game_);
  return last;
}

void GamePlay::bet(std::string_view amount) {
  for (char digit : amount)
    press(std::string_view(&digit, 1));
  press("\r");
}

e2e::Prompt GamePlay::prompt() const {
  const e2e::ScreenImage screen = game_.screen();
  if (std::optional<e2e::Prompt> waiting = e2e::promptOn(screen)) return *waiting;
  throw std::runtime_error("no prompt of the game is recognised on the screen:\n" + screen.dump());
}

void GamePlay::playUntil(e2e::Prompt::Kind wanted) {
  // The limit counts prompts answered, not keys: a bet is one pass but two key presses. It ends
  // the wait when the wanted prompt does not come.
  for (int keys = 0; keys < 2000; ++keys) {
    const e2e::Prompt::Kind waiting = prompt().kind;
    if (waiting == wanted) return;
    if (waiting == e2e::Prompt::bet) {
      bet("1");
    } else {
      press(waiting == e2e::Prompt::insurance ? "N" : "\r");
    }
  }
  throw std::runtime_error("the prompt looked for never came");
}

void GamePlay::playRounds(int rounds) {
  // The standard fixes this generator's sequence, and taking remainders keeps the choices equal
  // across libraries, which its distributions would not promise.
  std::mt19937 choices(20261222);
  const char* const bets[] = {"1", "5", "10", "25", "100", "250", "500", "2.5"};
  for (int played = 0;;) {
    switch (prompt().kind) {
      case e2e::Prompt::bet:
        // Checked only at a bet prompt, so the last round is played out before returning.
        if (played == rounds) return;
        ++played;
        bet(bets[choices() % std::size(bets)]);
        break;
      case e2e::Prompt::insurance:
        press(choices() % 2 == 0 ? "O" : "N");
        break;
      case e2e::Prompt::jouez: {
        // Of 20 picks, 0 to 8 take a card, 9 to 16 stand, 17 and 18 double and 19 splits: 45, 40,
        // 10 and 5 percent.
        const unsigned pick = choices() % 20;
        press(pick < 9 ? "C" : pick < 17 ? "\r" : pick < 19 ? "D" : "P");
        break;
      }
    }
  }
}

Ended GamePlay::leave() {
  if (prompt().kind != e2e::Prompt::bet) throw std::runtime_error("leaving away from the bet");
  for (char letter : std::string_view("FIN"))
    press(std::string_view(&letter, 1));
  // Typed without press, so onWait is not called for a game that is ending.
  game_.type("\r");
  return game_.finish();
}

}  // namespace blackjack::bench
