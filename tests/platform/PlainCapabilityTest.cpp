// The moves the game writes itself give the very bytes terminfo's interpreter gives, on every
// terminal description at hand, and every other form is left to the interpreter.

#include "platform/PlainCapability.h"

#include <gtest/gtest.h>

#include <string>

// Last: it defines a macro for every capability name.
#include <term.h>

namespace blackjack::platform {
namespace {

TEST(PlainCapability, TakesOnlyTextAndDecimalParametersInOrder) {
  struct Case {
    const char* cap;
    bool plain;
  };
  const Case cases[] = {
      {"\x1b[%i%p1%d;%p2%dH", true},  // cup, xterm
      {"\x1b[%p1%dX", true},          // ech
      {"\x1b[%i%p1%dG", true},        // hpa
      {"100%%%p1%d", true},
      {"\x1b[%p2%d;%p1%dH", false},  // the parameters swapped
      {"\x1b[%p1%c", false},         // a character
      {"\x1b[%p1%{8}%+%dm", false},  // arithmetic
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m", false},
      {"\x1b[%p1%d$<5>C", false},  // padding
      {"\x1b[%dH", false},
      {"\x1b[H", false},  // no parameter at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    EXPECT_EQ(PlainCapability::of(c.cap).has_value(), c.plain);
  }
}

TEST(PlainCapability, WritesWhatTheInterpreterWritesOnEveryTerminalAtHand) {
  const char* const terminals[] = {"xterm-256color",  "xterm",         "xterm-direct", "screen",
                                   "screen-256color", "tmux-256color", "linux",        "vt100",
                                   "vt220",           "rxvt-unicode",  "ansi",         "putty"};
  const char* const names[] = {"cup", "hpa",   "vpa",   "cuf", "cub", "ech", "cud",
                               "cuu", "setaf", "setab", "il",  "dl",  "ich"};
  int compared = 0;
  for (const char* term : terminals) {
    int status = 0;
    if (setupterm(term, 1, &status) != 0) continue;
    for (const char* name : names) {
      const char* cap = tigetstr(name);
      if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) continue;
      const std::optional<PlainCapability> form = PlainCapability::of(cap);
      if (!form) continue;
      SCOPED_TRACE(std::string(term) + " " + name);
      for (int first = 0; first < 30; ++first) {
        for (int second : {0, 1, 9, 10, 79, 99}) {
          const std::string expected = tiparm(cap, first, second);
          ASSERT_EQ(form->with(first, second), expected) << first << ", " << second;
        }
      }
      ++compared;
    }
    del_curterm(cur_term);
  }
  if (compared == 0) GTEST_SKIP() << "no terminal description at hand";
}

}  // namespace
}  // namespace blackjack::platform
