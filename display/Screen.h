#pragma once

namespace blackjack {

class Console;

// Where the console model is shown: the terminal, or a recorder in the tests.
class Screen {
 public:
  virtual ~Screen() = default;
  // Shows the cells, colours and cursor of the model; the only moment output is flushed.
  virtual void present(const Console& console) = 0;
  // Rings the terminal bell (the beep's stand-in where no audio device plays).
  virtual void bell() = 0;
};

}  // namespace blackjack
