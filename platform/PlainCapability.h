#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace blackjack::platform {

// A parameterised capability of the plain form nearly every terminal's moves take: text with
// one or two decimal parameters, in order, counted from one where it says %i (cup on xterm is
// "\E[%i%p1%d;%p2%dH"). The game writes such a code itself: running terminfo's interpreter for
// every cell the output weighs a move to was a fifth of the work up to the first table.
class PlainCapability {
 public:
  // The capability's form, or nothing where it uses anything else (conditions, arithmetic,
  // characters, padding): those go through the interpreter.
  static std::optional<PlainCapability> of(std::string_view cap);

  // What the interpreter gives for these parameters (a second one is ignored by a form that
  // takes one).
  std::string with(int first, int second = 0) const;

 private:
  std::string parts_[3];  // the text before, between and after the parameters
  int parameters_ = 0;
  bool fromOne_ = false;  // %i
};

}  // namespace blackjack::platform
