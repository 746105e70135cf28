#include "platform/ParameterArithmetic.h"

#include <array>
#include <cctype>
#include <cstddef>

namespace blackjack::platform {

namespace {

// Where the text goes on after a condition's part not taken: past the %e of its level (when
// `toElse`, for a false condition) or past its %; -- the parts of conditions nested in it
// skipped whole. The capability's end where it has neither.
std::size_t skipPart(std::string_view cap, std::size_t i, bool toElse) {
  int level = 0;
  while (i + 1 < cap.size()) {
    if (cap[i] != '%') {
      ++i;
      continue;
    }
    const char op = cap[i + 1];
    i += 2;
    if (op == '?') {
      ++level;
    } else if (op == ';') {
      if (level == 0) return i;
      --level;
    } else if (op == 'e' && level == 0 && toElse) {
      return i;
    }
  }
  return cap.size();
}

}  // namespace

std::optional<std::string> withParameterArithmetic(std::string_view cap, int first, int second) {
  int parameters[2] = {first, second};
  bool countedFromOne = false;
  std::array<int, 16> stack{};
  std::size_t depth = 0;
  std::string out;
  std::size_t i = 0;
  while (i < cap.size()) {
    if (cap[i] != '%') {
      out += cap[i++];
      continue;
    }
    if (i + 1 == cap.size()) return std::nullopt;
    const char op = cap[i + 1];
    i += 2;
    // What pops and pushes below stays within the stack, or the form is the interpreter's.
    const auto pops = [&](std::size_t count) { return depth >= count; };
    switch (op) {
      case '%':
        out += '%';
        break;
      case 'i':
        // Once: a second %i counts from one no further.
        if (!countedFromOne) {
          ++parameters[0];
          ++parameters[1];
          countedFromOne = true;
        }
        break;
      case 'p': {
        if (i == cap.size() || (cap[i] != '1' && cap[i] != '2') || depth == stack.size())
          return std::nullopt;
        stack[depth++] = parameters[cap[i] - '1'];
        ++i;
        break;
      }
      case '{': {
        long value = 0;
        std::size_t digits = 0;
        while (i < cap.size() && std::isdigit(static_cast<unsigned char>(cap[i])) != 0 &&
               digits < 9) {
          value = value * 10 + (cap[i] - '0');
          ++i;
          ++digits;
        }
        if (digits == 0 || i == cap.size() || cap[i] != '}' || depth == stack.size())
          return std::nullopt;
        ++i;
        stack[depth++] = static_cast<int>(value);
        break;
      }
      case 'd':
        if (!pops(1)) return std::nullopt;
        out += std::to_string(stack[--depth]);
        break;
      case '+':
      case '-':
      case '*':
      case '<':
      case '>':
      case '=':
      case '&':
      case '|':
      case '^':
      case 'A':
      case 'O': {
        if (!pops(2)) return std::nullopt;
        const long b = stack[--depth];
        const long a = stack[depth - 1];
        long result = 0;
        switch (op) {
          case '+':
            result = a + b;
            break;
          case '-':
            result = a - b;
            break;
          case '*':
            result = a * b;
            break;
          case '<':
            result = a < b;
            break;
          case '>':
            result = a > b;
            break;
          case '=':
            result = a == b;
            break;
          case '&':
            result = a & b;
            break;
          case '|':
            result = a | b;
            break;
          case '^':
            result = a ^ b;
            break;
          case 'A':
            result = a != 0 && b != 0;
            break;
          default:
            result = a != 0 || b != 0;
            break;
        }
        // Kept to what an int holds, as the interpreter's arithmetic is: else its own.
        if (result != static_cast<int>(result)) return std::nullopt;
        stack[depth - 1] = static_cast<int>(result);
        break;
      }
      case '!':
        if (!pops(1)) return std::nullopt;
        stack[depth - 1] = stack[depth - 1] == 0;
        break;
      case '~':
        if (!pops(1)) return std::nullopt;
        stack[depth - 1] = ~stack[depth - 1];
        break;
      case '?':
      case ';':
        break;
      case 't':
        if (!pops(1)) return std::nullopt;
        if (stack[--depth] == 0) i = skipPart(cap, i, true);
        break;
      case 'e':
        i = skipPart(cap, i, false);
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

}  // namespace blackjack::platform
