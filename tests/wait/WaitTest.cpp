#include "sound/Keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/Console.h"
#include "support/Fakes.h"

namespace blackjack {
namespace {

using testing::ScriptedInput;
using testing::VirtualClock;

// Notes the sound setting every time a wait presents the screen, which shows when an F10 press
// took effect: at once, or only when the wait ended.
class SoundWatchingScreen final : public Screen {
 public:
  explicit SoundWatchingScreen(const int& soundOn) : soundOn_(soundOn) {}
  void present(const Console&) override { seen.push_back(soundOn_); }
  void bell() override {}

  std::vector<int> seen;

 private:
  const int& soundOn_;
};

// A keyboard on scripted keys and a virtual clock, F10 armed unless asked otherwise.
struct KeyboardRig {
  explicit KeyboardRig(bool armed = true) {
    if (armed) keyboard.installSoundToggle();
  }

  int soundOn = 1;
  VirtualClock clock;
  ScriptedInput input{clock};
  Console console;
  SoundWatchingScreen screen{soundOn};
  Keyboard keyboard{console, screen, input, clock, soundOn};
};

constexpr Micros ms(long long n) {
  return Micros{n * 1000};
}

TEST(Keyboard, WaitKeyGivesTheKeyText) {
  KeyboardRig k;
  struct Case {
    Key key;
    std::string text;
  };
  for (const Case& c :
       {Case{keys::returnKey, "0"}, Case{keys::character('0'), "0"},
        Case{keys::character('c'), "c"}, Case{keys::character('C'), "C"},
        Case{keys::up, std::string{'\0', 72}}, Case{Key{0, 59}, std::string{'\0', 59}}}) {
    k.input.type(c.key);
    EXPECT_EQ(k.keyboard.waitKey(), c.text);
  }
  // The wait sleeps in the input until a key comes; it never polls against a deadline.
  EXPECT_TRUE(k.input.waits.empty());
  EXPECT_EQ(k.screen.seen.size(), 6u);
}

TEST(Keyboard, FTenAtTheKeyWaitFlipsAtOnceAndTheWaitGoesOn) {
  KeyboardRig k;
  k.input.type(keys::f10);
  k.input.type(keys::f10);
  k.input.type(keys::f10);
  k.input.type("x");
  EXPECT_EQ(k.keyboard.waitKey(), "x");
  EXPECT_EQ(k.soundOn, 0);
  EXPECT_EQ(k.screen.seen, (std::vector<int>{1, 0, 1, 0}));
}

TEST(Keyboard, FlipMakesOneZeroAndAnyOtherValueOne) {
  for (auto [before, after] :
       {std::pair{1, 0}, std::pair{0, 1}, std::pair{2, 1}, std::pair{-1, 1}}) {
    KeyboardRig k;
    k.soundOn = before;
    k.input.type(keys::f10);
    k.input.type("x");
    k.keyboard.waitKey();
    EXPECT_EQ(k.soundOn, after) << "from " << before;
  }
}

TEST(Keyboard, BeforeTheToggleIsInstalledFTenIsAKey) {
  KeyboardRig k(false);
  k.input.type(keys::f10);
  EXPECT_EQ(k.keyboard.waitKey(), std::string({'\0', 68}));
  EXPECT_EQ(k.soundOn, 1);
}

TEST(Keyboard, FTenWhileALineIsTypedFlipsOnceWhenTheLineEnds) {
  KeyboardRig k;
  for (int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    k.soundOn = 1;
    k.input.type("1");
    for (int i = 0; i < presses; ++i)
      k.input.type(keys::f10);
    k.input.type("2");
    k.input.type(keys::returnKey);
    std::vector<Key> line;
    while (line.empty() || line.back() != keys::returnKey)
      line.push_back(k.keyboard.lineKey());
    EXPECT_EQ(line,
              (std::vector<Key>{keys::character('1'), keys::character('2'), keys::returnKey}));
    EXPECT_EQ(k.soundOn, 1);
    k.keyboard.endLine();
    EXPECT_EQ(k.soundOn, 0);
  }
}

TEST(Keyboard, APauseLastsItsLengthAndKeepsTheKeysTyped) {
  KeyboardRig k;
  k.input.typeAt(ms(100), keys::character('c'));
  k.input.typeAt(ms(900), keys::returnKey);
  k.input.type("z");
  k.keyboard.pause(ms(1200));
  EXPECT_EQ(k.clock.now(), ms(1200));
  EXPECT_EQ(k.keyboard.waitKey(), "c");
  EXPECT_EQ(k.keyboard.waitKey(), "0");
  EXPECT_EQ(k.keyboard.waitKey(), "z");
}

TEST(Keyboard, KeptKeysAlsoFeedTheNextLine) {
  KeyboardRig k;
  k.input.typeAt(ms(10), keys::character('7'));
  k.keyboard.pause(ms(1200));
  EXPECT_EQ(k.keyboard.lineKey(), keys::character('7'));
}

TEST(Keyboard, TheKeyBufferKeepsFifteenKeys) {
  KeyboardRig k;
  for (int i = 0; i < 20; ++i)
    k.input.typeAt(ms(i + 1), keys::character(static_cast<char>('a' + i)));
  k.input.type("Z");
  k.keyboard.pause(ms(1200));
  std::string read;
  for (int i = 0; i < 16; ++i)
    read += k.keyboard.waitKey();
  EXPECT_EQ(read, "abcdefghijklmnoZ");
}

TEST(Keyboard, FTenDuringAPauseFlipsAtOnce) {
  KeyboardRig k;
  k.input.typeAt(ms(100), keys::f10);
  k.input.typeAt(ms(200), keys::f10);
  k.keyboard.pause(ms(1200));
  EXPECT_EQ(k.soundOn, 1);
  EXPECT_EQ(k.screen.seen, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(k.clock.now(), ms(1200));
  k.input.type("x");
  EXPECT_EQ(k.keyboard.waitKey(), "x");  // F10 was not kept as a key
}

TEST(Keyboard, FTenWhileASoundHoldsTheGameFlipsOnceWhenItEnds) {
  KeyboardRig k;
  k.input.typeAt(ms(2), keys::f10);
  k.input.typeAt(ms(3), keys::character('c'));
  k.input.typeAt(ms(5), keys::f10);
  k.keyboard.hold(ms(10));
  EXPECT_EQ(k.clock.now(), ms(10));
  EXPECT_EQ(k.screen.seen, (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(k.soundOn, 0);
  EXPECT_EQ(k.keyboard.waitKey(), "c");
}

TEST(Keyboard, BetweenStepsTheKeysAlreadyTypedAreTakenIn) {
  KeyboardRig k;
  k.input.typeAt(ms(0), keys::f10);
  k.input.typeAt(ms(0), keys::character('p'));
  k.input.typeAt(ms(50), keys::character('q'));  // not typed yet
  k.input.type("r");
  k.keyboard.honourPending();
  EXPECT_EQ(k.soundOn, 0);
  EXPECT_EQ(k.clock.now(), ms(0));
  EXPECT_EQ(k.keyboard.waitKey(), "p");
  EXPECT_FALSE(k.input.empty());
}

}  // namespace
}  // namespace blackjack
