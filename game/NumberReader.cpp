#include "game/NumberReader.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

namespace blackjack {

namespace {

constexpr float largest = std::numeric_limits<float>::max();

// Enough significant digits to round every decimal correctly to single precision: the exact
// decimal halfway point between two floats has at most 112 of them. The digits dropped after
// these only matter as "something non-zero follows", which one sticky digit keeps.
constexpr std::size_t keptDigits = 200;
// Typed exponents beyond this are far outside the single-precision range either way.
constexpr std::int64_t exponentCap = 1'000'000'000;

// Walks the line the way the player's number is read: blanks, tabs and line feeds are skipped
// wherever they stand, letters count in either case, and nothing past the end is touched.
class Scanner {
 public:
  explicit Scanner(std::string_view line) : line_(line) {}

  // The next character that counts, upper-cased, without taking it; -1 at the end.
  int peek() {
    while (pos_ < line_.size() && isSkipped(line_[pos_]))
      ++pos_;
    if (pos_ == line_.size()) return -1;
    const char c = line_[pos_];
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : static_cast<unsigned char>(c);
  }
  void take() { ++pos_; }

  // The value of the next character as a digit of `base`, or -1 if it is none.
  int digit(int base) {
    const int c = peek();
    int value = -1;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
  }

 private:
  static bool isSkipped(char c) { return c == ' ' || c == '\t' || c == '\n'; }

  std::string_view line_;
  std::size_t pos_ = 0;
};

// &H hexadecimal, &O or & octal: a 16-bit pattern read as a signed whole number. A pattern
// wider than 16 bits cannot be a bet; it reads as the largest value, which is above 500.
float readPattern(Scanner& in) {
  int base = 8;
  if (in.peek() == 'H') {
    base = 16;
    in.take();
  } else if (in.peek() == 'O') {
    in.take();
  }
  std::uint32_t pattern = 0;
  bool tooWide = false;
  for (int d = in.digit(base); d >= 0; d = in.digit(base)) {
    in.take();
    if (!tooWide)
      pattern = pattern * static_cast<std::uint32_t>(base) + static_cast<std::uint32_t>(d);
    tooWide = tooWide || pattern > 0xFFFF;
  }
  if (tooWide) return largest;
  return static_cast<float>(pattern >= 0x8000 ? static_cast<int>(pattern) - 0x10000
                                              : static_cast<int>(pattern));
}

// The digits read so far as significand × 10^scale, leading zeros dropped.
struct Decimal {
  std::string significand;
  std::int64_t scale = 0;
  bool sticky = false;  // a non-zero digit was dropped beyond the kept ones

  void add(int d, bool afterPoint) {
    if (significand.empty() && d == 0) {
      if (afterPoint) --scale;
      return;
    }
    if (significand.size() < keptDigits) {
      significand += static_cast<char>('0' + d);
      if (afterPoint) --scale;
      return;
    }
    sticky = sticky || d != 0;
    if (!afterPoint) ++scale;
  }
};

// The magnitude of significand × 10^(scale + exponent), rounded to single precision. Beyond
// the range it is the largest value; below the smallest it is 0.
float magnitudeOf(Decimal number, std::int64_t exponent) {
  if (number.significand.empty()) return 0;
  if (number.sticky) {
    number.significand += '1';
    --number.scale;
  }
  const std::int64_t power = number.scale + exponent;
  // The number lies in [10^(top - 1), 10^top).
  const std::int64_t top = power + static_cast<std::int64_t>(number.significand.size());
  if (top > std::numeric_limits<float>::max_exponent10 + 1) return largest;
  if (top < std::numeric_limits<float>::min_exponent10 - 8) return 0;  // below half the least
  const std::string text = number.significand + 'e' + std::to_string(power);
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) return top > 0 ? largest : 0;
  return value;
}

float readDecimal(Scanner& in) {
  bool negative = false;
  if (in.peek() == '+' || in.peek() == '-') {
    negative = in.peek() == '-';
    in.take();
  }
  Decimal number;
  bool afterPoint = false;
  for (;;) {
    if (const int d = in.digit(10); d >= 0) {
      number.add(d, afterPoint);
    } else if (in.peek() == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
    in.take();
  }
  std::int64_t exponent = 0;
  if (in.peek() == 'E' || in.peek() == 'D') {
    in.take();
    bool negativeExponent = false;
    if (in.peek() == '+' || in.peek() == '-') {
      negativeExponent = in.peek() == '-';
      in.take();
    }
    for (int d = in.digit(10); d >= 0; d = in.digit(10)) {
      in.take();
      if (exponent < exponentCap) exponent = exponent * 10 + d;
    }
    if (negativeExponent) exponent = -exponent;
  }
  const float magnitude = magnitudeOf(number, exponent);
  // A huge negative number keeps its sign: the lowest value, which is a bet of 0 or less.
  return negative && magnitude != 0 ? -magnitude : magnitude;
}

}  // namespace

float typedNumberValue(std::string_view line) {
  Scanner in(line);
  if (in.peek() == '&') {
    in.take();
    return readPattern(in);
  }
  return readDecimal(in);
}

}  // namespace blackjack
