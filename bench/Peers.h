#pragma once

// The programs the game is measured against in the same run: an ncurses hello (clear, one
// character, a key), an ncurses program drawing the game's very first table, and canfield and
// cribbage from Debian's bsdgames where that is installed. Each is measured from its execve
// to the last byte it writes before it first waits for a key with no deadline.

#include <filesystem>
#include <string>
#include <vector>

#include "PtyProgram.h"

namespace blackjack::bench {

struct Peer {
  std::string name;
  Launch launch;
  std::string keyToLeave;  // what makes it end from its first wait ("" : it is killed)
};

class Peers {
 public:
  // Reads the game's first table (--sound off, seed 1) to hand it to the ncurses table.
  Peers();
  ~Peers();
  Peers(const Peers&) = delete;
  Peers& operator=(const Peers&) = delete;

  const std::vector<Peer>& all() const { return peers_; }
  // One line for each peer that is not installed, for the results.
  const std::vector<std::string>& skipped() const { return skipped_; }

 private:
  std::filesystem::path dir_;
  std::vector<Peer> peers_;
  std::vector<std::string> skipped_;
};

// Times one peer from its execve to the last byte before its first wait for a key, in µs,
// and reads its peak resident set there; the peer is then ended.
struct PeerStart {
  double micros = 0;
  long peakKiB = 0;
  long pageFaults = 0;
  std::uint64_t bytes = 0;
};
PeerStart startOf(const Peer& peer);

}  // namespace blackjack::bench
