#include <gtest/gtest.h>

#include "base/VisibleText.h"

namespace blackjack {
namespace {

struct Case {
  std::string in;
  std::string shown;
};

TEST(VisibleText, ControlsAreShownEscapedAndEverythingElseAsItIs) {
  const Case cases[] = {
      {"--seed", "--seed"},
      {"", ""},
      {"--\x1b]0;x\a", "--\\e]0;x\\a"},  // a window title
      {"\x1b[2J", "\\e[2J"},             // a clear screen
      {"a\tb\nc\rd", "a\\tb\\nc\\rd"},
      {std::string("x\0y", 3), "x\\x00y"},
      {"\x01\x7f", "\\x01\\x7f"},
      {"C:\\dir", "C:\\\\dir"},  // a backslash cannot pass for an escape
      {"\xc2\x9b"
       "2J",
       "\\u009b2J"},  // CSI as a UTF-8 character
      {"\x9b"
       "2J",
       "\\x9b2J"},  // CSI as an 8-bit byte
      {"pr\xc3\xa9"
       "nom \xe2\x96\x80",
       "pr\xc3\xa9"
       "nom \xe2\x96\x80"},      // letters, a block
      {"\xc2\xa0", "\xc2\xa0"},  // U+00A0 is no control
  };
  for (const Case& c : cases)
    EXPECT_EQ(visibleText(c.in), c.shown) << c.shown;
}

}  // namespace
}  // namespace blackjack
