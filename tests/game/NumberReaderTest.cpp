#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/NumberReader.h"

namespace blackjack {
namespace {

constexpr float largest = std::numeric_limits<float>::max();

struct ReaderCase {
  std::string line;
  float value;
};

// The bet lines themselves are in the betting tests; these are the corners of the reader.
TEST(NumberReader, ReadsAsFarAsTheNumberGoes) {
  const std::string zeros(150, '0');
  const ReaderCase cases[] = {
      {"1\t2\n3", 123},
      {"+ 7", 7},
      {".5", 0.5f},
      {"5.", 5},
      {"1 . 5", 1.5f},
      {"1.2.3", 1.2f},
      {"--5", 0},
      {"-", 0},
      {"-0", 0},
      {"e5", 0},
      {"1E", 1},
      {"1E+", 1},
      {"1e-2", 0.01f},
      {"1E+2", 100},
      {"1E2E3", 100},
      {"1E2.5", 100},
      {"1e 2", 100},
      {"12\r3", 12},
      {"&", 0},
      {"&H", 0},
      {"&HG", 0},
      {"&8", 0},
      {"&O8", 0},
      {"&h1f", 31},
      {"& H 1 0", 16},
      {"&H8000", -32768},
      {"&H7FFF", 32767},
      {"&H0000012", 18},
      {"&O177777", -1},
      {"&O200000", largest},
      {"&H10000", largest},
      {"&H" + std::string(40, 'F'), largest},
      {"-&H10", 0},  // the sign belongs to decimal numbers only
      {"-1e40", -largest},
      {"1e999999999999999999999", largest},
      {"-1e999999999999999999999", -largest},
      {"1e-50", 0},
      {"-1e-50", 0},
      {"0e999999", 0},
      {"1" + std::string(300, '0'), largest},
      {"0." + zeros + zeros + "1", 0},
      {"1" + zeros + zeros + "e-300", 1},
      {"0." + zeros + "5e151", 5},
      {"3.4028235e38", largest},
      {"3.5e38", largest},
      {"1e-40", 1e-40f},
      {"16777217", 16777216},                         // a tie goes to the even neighbour
      {"16777217." + zeros + zeros + "1", 16777218},  // a digit far behind still breaks the tie
      {"\xff"
       "5",
       0},
  };
  for (const auto& c : cases) {
    const float value = typedNumberValue(c.line);
    EXPECT_EQ(value, c.value) << '"' << c.line << '"';
    EXPECT_FALSE(std::signbit(value) && value == 0) << '"' << c.line << "\" gives -0";
  }
}

TEST(NumberReader, StopsAtTheEndOfTheViewGiven) {
  // Only the first three characters belong to the line.
  const std::string text = "12345";
  EXPECT_EQ(typedNumberValue(std::string_view(text).substr(0, 3)), 123);
  EXPECT_EQ(typedNumberValue(std::string_view(text).substr(0, 0)), 0);
}

TEST(NumberReader, HalfAMillionDigitsStayFinite) {
  const std::string longest(500'000, '9');
  EXPECT_EQ(typedNumberValue(longest), largest);
  EXPECT_EQ(typedNumberValue("." + longest), 1);
}

}  // namespace
}  // namespace blackjack
