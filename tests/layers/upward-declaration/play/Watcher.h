#pragma once

namespace blackjack {

struct Game;  // game/'s, below play/: allowed

class Watcher {
 public:
  virtual ~Watcher() = default;
  virtual void seen(Game& game) = 0;
};

}  // namespace blackjack
