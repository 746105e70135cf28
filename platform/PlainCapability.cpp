#include "platform/PlainCapability.h"

#include <charconv>

namespace blackjack::platform {

std::optional<PlainCapability> PlainCapability::of(std::string_view cap) {
  // Padding is taken out of a capability and of what it gives: a form that could still hold
  // some is left to the interpreter.
  if (cap.find("$<") != std::string_view::npos) return std::nullopt;
  PlainCapability form;
  for (std::size_t i = 0; i < cap.size(); ++i) {
    if (cap[i] != '%') {
      form.parts_[form.parameters_] += cap[i];
      continue;
    }
    const std::string_view rest = cap.substr(i);
    if (rest.starts_with("%%")) {
      form.parts_[form.parameters_] += '%';
      i += 1;
    } else if (rest.starts_with("%i") && form.parameters_ == 0 && !form.fromOne_) {
      form.fromOne_ = true;
      i += 1;
    } else if (form.parameters_ < 2 &&
               rest.starts_with(form.parameters_ == 0 ? "%p1%d" : "%p2%d")) {
      ++form.parameters_;
      i += 4;
    } else {
      return std::nullopt;
    }
  }
  if (form.parameters_ == 0) return std::nullopt;
  return form;
}

std::string PlainCapability::with(int first, int second) const {
  // Written in place, in one text: the output asks for a move to every cell it weighs.
  const auto appendDecimal = [](std::string& out, int n) {
    char digits[12];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, written.ptr);
  };
  const int offset = fromOne_ ? 1 : 0;
  std::string out = parts_[0];
  appendDecimal(out, first + offset);
  out += parts_[1];
  if (parameters_ == 2) {
    appendDecimal(out, second + offset);
    out += parts_[2];
  }
  return out;
}

}  // namespace blackjack::platform
