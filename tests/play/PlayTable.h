#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/Console.h"
#include "game/Game.h"
#include "play/RunGame.h"
#include "support/TestTable.h"

namespace blackjack::testing {

// Deck slots by rank (1 ace .. 13 king) and suit.
constexpr int spade(int rank) {
  return rank;
}
constexpr int diamond(int rank) {
  return 13 + rank;
}
constexpr int heart(int rank) {
  return 26 + rank;
}
constexpr int club(int rank) {
  return 39 + rank;
}

// Keeps every message the player gets to see on row 9: the row as it stands each time the
// game shows the table (at every wait), written "column:text", a blank row left out.
class MessageLog {
 public:
  void see(const Console& console) {
    const std::string row = console.text(9, 1, 52);
    if (row == last_) return;
    last_ = row;
    const std::size_t first = row.find_first_not_of(' ');
    if (first == std::string::npos) return;
    const std::size_t end = row.find_last_not_of(' ');
    messages.push_back(std::to_string(first + 1) + ":" + row.substr(first, end - first + 1));
  }

  std::vector<std::string> messages;

 private:
  std::string last_;
};

// A game on fakes for whole rounds: scripted keys, a rigged deck, a virtual clock, a recording
// loudspeaker, and the messages of row 9 as the player saw them.
struct PlayTable : TestTable {
  explicit PlayTable(GameOptions options = {}) : TestTable(options) {
    screen.onPresent = [this](const Console& console) { log.see(console); };
  }

  // Types the bet and rigs the random values it discards, then the cards in deal order.
  void bet(int amount, const std::vector<int>& cards) {
    input.type(std::to_string(amount) + "\r");
    random.discards(amount < 250 ? amount : amount / 10);
    deal(cards);
  }
  void deal(const std::vector<int>& cards) {
    for (int slot : cards)
      random.values({RiggedRandom::valueOfSlot(slot)});
  }

  // Start-up, then one round up to and including the pause that ends it.
  void playRound() {
    startUp(game);
    runUntil(game, Step::startRound, Step::endRound);
    runStep(game, Step::endRound);
  }

  const TableState& state() const { return game.state; }

  // How many waits of exactly this length the game made.
  int waitsOf(Micros length) const {
    int n = 0;
    for (Micros w : input.waits)
      n += w == length ? 1 : 0;
    return n;
  }
  // The frequencies of the sounds started, in order.
  std::vector<double> sounds() const {
    std::vector<double> hz;
    for (const auto& s : tones.sounds)
      hz.push_back(s.hz);
    return hz;
  }

  MessageLog log;
};

}  // namespace blackjack::testing
