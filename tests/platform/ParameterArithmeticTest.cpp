// The codes the game works out itself, the colours' among them, are the very bytes terminfo's
// interpreter gives, on every terminal description at hand; every other form is left to it.

#include "platform/ParameterArithmetic.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

// Last: it defines a macro for every capability name.
#include <term.h>

namespace blackjack::platform {
namespace {

TEST(ParameterArithmetic, WorksOutConditionsAndArithmeticAndLeavesTheRest) {
  struct Case {
    const char* cap;
    int first;
    const char* worked;  // nothing: left to the interpreter
  };
  const Case cases[] = {
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 5, "\x1b[35m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 12, "\x1b[94m"},
      {"\x1b[%?%p1%{8}%<%t3%p1%d%e%p1%{16}%<%t9%p1%{8}%-%d%e38;5;%p1%d%;m", 200, "\x1b[38;5;200m"},
      {"\x1b[%i%i%p1%d;%p2%dH", 4, "\x1b[5;1H"},  // %i counts from one once only
      {"%?%p1%t%?%p2%tA%eB%;%eC%;", 0, "C"},      // a condition inside the part not taken
      {"100%%%p1%{2}%*%d", 21, "100%42"},
      {"\x1b[%p1%c", 65, nullptr},   // a character
      {"\x1b[%p1%02d", 5, nullptr},  // a formatted number
      {"\x1b[%p3%d", 5, nullptr},    // a third parameter
      {"\x1b[%p1%{0}%/%d", 5, nullptr},
      {"\x1b[%d", 5, nullptr},      // nothing on the stack
      {"%p1%Pa%ga%d", 5, nullptr},  // a variable
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cap);
    const std::optional<std::string> worked = withParameterArithmetic(c.cap, c.first, 0);
    EXPECT_EQ(worked.has_value(), c.worked != nullptr);
    if (worked && c.worked != nullptr) {
      EXPECT_EQ(*worked, c.worked);
    }
  }
}

// Every terminal type of the database installed, each by its file's name.
std::set<std::string> terminalsAtHand() {
  std::set<std::string> names;
  for (const char* root : {"/usr/share/terminfo", "/lib/terminfo", "/etc/terminfo"}) {
    DIR* top = opendir(root);
    if (top == nullptr) continue;
    while (const dirent* letter = readdir(top)) {
      if (letter->d_name[0] == '.') continue;
      DIR* folder = opendir((std::string(root) + "/" + letter->d_name).c_str());
      if (folder == nullptr) continue;
      while (const dirent* entry = readdir(folder)) {
        if (entry->d_name[0] != '.') names.insert(entry->d_name);
      }
      closedir(folder);
    }
    closedir(top);
  }
  return names;
}

TEST(ParameterArithmetic, WritesWhatTheInterpreterWritesOnEveryTerminalAtHand) {
  int compared = 0;
  for (const std::string& term : terminalsAtHand()) {
    int status = 0;
    if (setupterm(term.c_str(), 1, &status) != 0) {
      // A hard-copy terminal is refused, its description loaded all the same.
      if (cur_term != nullptr) del_curterm(cur_term);
      continue;
    }
    for (int n = 0; strnames[n] != nullptr; ++n) {
      const char* cap = tigetstr(strnames[n]);
      if (cap == nullptr || cap == reinterpret_cast<const char*>(-1)) continue;
      SCOPED_TRACE(term + " " + strnames[n] + " " + cap);
      for (int first : {0, 1, 7, 8, 9, 15, 16, 99, 255}) {
        for (int second : {0, 1, 79}) {
          const std::optional<std::string> worked = withParameterArithmetic(cap, first, second);
          if (!worked) continue;
          const char* expected = tiparm(cap, first, second);
          ASSERT_EQ(*worked, expected != nullptr ? expected : "") << first << ", " << second;
          ++compared;
        }
      }
    }
    del_curterm(cur_term);
  }
  if (compared == 0) GTEST_SKIP() << "no terminal description at hand";
}

}  // namespace
}  // namespace blackjack::platform
