#pragma once

namespace blackjack {

class Watcher;  // play/'s, declared where the include would be refused

struct Game {
  Watcher* watcher = nullptr;
};

}  // namespace blackjack
