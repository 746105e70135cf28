#include "display/NumberText.h"

#include <gtest/gtest.h>

#include "display/Console.h"

namespace blackjack {
namespace {

struct Case {
  float value;
  const char* text;
};

TEST(NumberText, FormsOfTheNumberText) {
  const Case cases[] = {
      {0, " 0"},
      {-0.0f, " 0"},  // zero has no sign
      {21, " 21"},
      {500, " 500"},
      {7.5f, " 7.5"},
      {-7.5f, "-7.5"},
      {-2.5f, "-2.5"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},  // the float just above 0.1 rounds back to it
      {0.0001f, " .0001"},
      {0.0000001f, " .0000001"},  // the smallest power that keeps the fixed form
      {0.00000012f, " 1.2E-07"},
      {9999999, " 9999999"},
      {10000000, " 1E+07"},
      {-10000000, "-1E+07"},
      {12345678, " 1.234568E+07"},
      {1234567.5f, " 1234568"},  // a dropped half rounds up
      {1000000.25f, " 1000000"},
      {750, " 750"},
      {1.5f, " 1.5"},
      {-1e-30f, "-1E-30"},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(formatNumber(t.value), t.text) << "value " << t.value;
  }
}

// The balance as the figures after a game and the history write it: a plus sign in the blank's
// place, but never for a zero, whichever its sign.
TEST(NumberText, SignedNumberWritesThePlusInPlaceOfTheBlank) {
  const Case cases[] = {
      {12.5f, "+12.5"},     {-5, "-5"},          {0, "0"},
      {-0.0f, "0"},         {0.5f, "+.5"},       {-0.25f, "-.25"},
      {10000000, "+1E+07"}, {-1e-30f, "-1E-30"},
  };
  for (const Case& t : cases) {
    EXPECT_EQ(signedNumber(t.value), t.text) << "value " << t.value;
  }
}

TEST(NumberText, PrintNumberAddsExactlyOneBlank) {
  Console console;
  console.placeCursor(14, 21);
  console.printNumber(19);
  console.printNumber(-2.5f);
  EXPECT_EQ(console.text(14, 21, 10), " 19 -2.5  ");
  EXPECT_EQ(console.col(), 30);
}

}  // namespace
}  // namespace blackjack
