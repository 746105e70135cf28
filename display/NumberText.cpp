#include "display/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace blackjack {

namespace {

constexpr int significantDigits = 7;

// The magnitude as digits D (no leading or trailing zero) and a power of ten e with
// magnitude = D x 10^e, rounded to 7 significant digits with a half rounding up.
struct Decimal {
  std::string digits;
  int exponent = 0;
};

Decimal roundedDecimal(double magnitude) {
  if (magnitude == 0) return {"0", 0};
  // Every float has a finite decimal expansion of at most 112 significant digits, and glibc
  // prints it exactly when asked for enough of them: the eighth digit then decides the
  // rounding with nothing rounded before it.
  constexpr int exactDigits = 120;
  char buf[exactDigits + 16];
  std::snprintf(buf, sizeof buf, "%.*e", exactDigits, magnitude);
  std::string mantissa;
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') mantissa += *p;
  }
  int pointExponent = std::atoi(p + 1);  // magnitude = d.ddd... x 10^pointExponent
  bool roundUp = mantissa[significantDigits] >= '5';
  mantissa.resize(significantDigits);
  if (roundUp) {
    int i = significantDigits - 1;
    while (i >= 0 && mantissa[i] == '9')
      mantissa[i--] = '0';
    if (i < 0) {
      mantissa.insert(mantissa.begin(), '1');
      mantissa.pop_back();
      ++pointExponent;
    } else {
      ++mantissa[i];
    }
  }
  while (mantissa.size() > 1 && mantissa.back() == '0')
    mantissa.pop_back();
  const int c = static_cast<int>(mantissa.size());
  return {mantissa, pointExponent - (c - 1)};
}

}  // namespace

std::string formatNumber(float value) {
  std::string text(1, std::signbit(value) && value != 0 ? '-' : ' ');
  if (!std::isfinite(value)) return text + (std::isnan(value) ? "NaN" : "INF");
  const Decimal d = roundedDecimal(std::fabs(static_cast<double>(value)));
  const int c = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (e >= -7 && c + e <= 7) {
    if (c + e > 0) {
      std::string whole = d.digits.substr(0, std::min(c, c + e));
      whole.append(static_cast<std::size_t>(std::max(0, e)), '0');
      text += whole;
      if (e < 0) text += '.' + d.digits.substr(c + e);
    } else {
      text += '.' + std::string(static_cast<std::size_t>(-(c + e)), '0') + d.digits;
    }
    return text;
  }
  text += d.digits[0];
  if (c > 1) text += '.' + d.digits.substr(1);
  const int power = e + c - 1;
  char exp[16];
  std::snprintf(exp, sizeof exp, "E%c%02d", power < 0 ? '-' : '+', std::abs(power));
  return text + exp;
}

std::string signedNumber(float value) {
  std::string text = formatNumber(value);
  if (text.starts_with(' ')) text.erase(0, 1);
  return value > 0 ? "+" + text : text;
}

}  // namespace blackjack
