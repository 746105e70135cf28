/*
 * Feeds a terminal's raw bytes to KeyDecoder and compares the keys that come out, each a character
 * code or a scan code. The tables of cases go through decode(), which feeds all bytes at time zero
 * and then asks for keys until none are left, first at once and then a second later. The tests
 * after them set the times by hand, because an ESC may be a key or the start of a sequence and
 * only the time passed tells which. The last test throws pseudo-random bytes at the decoder to
 * hold it to its general promises.
 */
#include "platform/KeyDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace blackjack {
// Lets a failed comparison show the key's two numbers. GoogleTest finds it by argument-dependent
// lookup, so it stands in the outer namespace and not among the tests. The casts to int keep the
// bytes from being printed as characters.
void PrintTo(const Key& key, std::ostream* os) {
  *os << "{" << int(key.code) << "," << int(key.scan) << "}";
}
}  // namespace blackjack

namespace blackjack::platform {
namespace {

using namespace std::chrono_literals;

// A key without a character: its code is 0 and the scan code tells which key it is.
constexpr Key scan(std::uint8_t code) {
  return Key{0, code};
}
constexpr Key ch(char c) {
  return keys::character(c);
}
// A key known by its code page 437 byte alone, with scan code 0, for characters beyond ASCII and
// control codes such as Tab.
constexpr Key glyph(std::uint8_t byte) {
  return Key{byte, 0};
}

// Every key the bytes give, once nothing more comes.
std::vector<Key> decode(const std::string& bytes) {
  KeyDecoder decoder;
  decoder.feed(bytes, Micros{0});
  std::vector<Key> out;
  // The first loop takes the keys that are certain at the moment of feeding. The second asks a
  // second later, well past the escape delay, so that a lone ESC comes out as Escape and an
  // unfinished sequence is dropped.
  while (auto key = decoder.next(Micros{0}))
    out.push_back(*key);
  while (auto key = decoder.next(Micros{1s}))
    out.push_back(*key);
  return out;
}

struct Case {
  const char* what;
  // A std::string, so that a case can hold a NUL when its length is given. In the tables an "a"
  // after a hex escape stands in a literal of its own, because it is a hex digit too and would be
  // read as part of the escape.
  std::string bytes;
  std::vector<Key> keys;
};

class Decoding : public ::testing::TestWithParam<Case> {};

// The whole list of keys is compared, so a case fails on a key too many as well as on one missing.
// That is why the cases of dropped bytes end in a plain letter: it shows that the decoder stopped
// dropping in time.
TEST_P(Decoding, GivesTheKeys) {
  EXPECT_EQ(decode(GetParam().bytes), GetParam().keys) << GetParam().what;
}

// Keys with a character, and the two spellings of Return and of Backspace.
INSTANTIATE_TEST_SUITE_P(
    Characters, Decoding,
    ::testing::Values(Case{"letters, digits, blank", "cD0 ", {ch('c'), ch('D'), ch('0'), ch(' ')}},
                      Case{"Return as CR", "\r", {keys::returnKey}},
                      Case{"Return as LF", "\n", {keys::returnKey}},
                      Case{"Backspace as DEL", "\x7f", {keys::backspace}},
                      Case{"Backspace as BS", "\b", {keys::backspace}},
                      Case{"a control key keeps its code", "\t", {glyph(9)}},
                      Case{"NUL is no key", std::string("\0a", 2), {ch('a')}},
                      Case{"e acute", "\xc3\xa9", {glyph(130)}},
                      Case{"heart", "\xe2\x99\xa5", {glyph(3)}},
                      // Typed as characters, the glyphs that sit on the editing keys' codes
                      // must not edit: a pasted note would end the bet.
                      Case{"eighth note is no Return",
                           "\xe2\x99\xaa"
                           "a",
                           {ch('a')}},
                      Case{"inverse bullet is no Backspace",
                           "\xe2\x97\x98"
                           "a",
                           {ch('a')}},
                      Case{"left arrow is no Escape",
                           "\xe2\x86\x90"
                           "a",
                           {ch('a')}},
                      Case{"no-break space", "\xc2\xa0", {glyph(255)}},
                      Case{"euro sign: none in code page 437",
                           "\xe2\x82\xac"
                           "a",
                           {ch('a')}},
                      Case{"four-byte character: none",
                           "\xf0\x9f\x82\xa1"
                           "a",
                           {ch('a')}},
                      Case{"overlong slash dropped",
                           "\xc0\xaf"
                           "a",
                           {ch('a')}},
                      Case{"surrogate dropped",
                           "\xed\xa0\x80"
                           "a",
                           {ch('a')}},
                      Case{"stray continuation dropped",
                           "\x80"
                           "a",
                           {ch('a')}},
                      Case{"cut short, the next byte kept",
                           "\xc3"
                           "a",
                           {ch('a')}},
                      Case{"invalid byte dropped",
                           "\xff"
                           "a",
                           {ch('a')}}));

// Keys without a character as xterm, tmux/screen, rxvt and the Linux console send them.
INSTANTIATE_TEST_SUITE_P(
    KeysWithoutCharacter, Decoding,
    ::testing::Values(
        Case{"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {scan(72), scan(80), scan(77), scan(75)}},
        Case{"arrows, application mode",
             "\x1bOA\x1bOB\x1bOC\x1bOD",
             {scan(72), scan(80), scan(77), scan(75)}},
        Case{
            "xterm Home End", "\x1b[H\x1b[F\x1bOH\x1bOF", {scan(71), scan(79), scan(71), scan(79)}},
        Case{"console and tmux Home End", "\x1b[1~\x1b[4~", {scan(71), scan(79)}},
        Case{"rxvt Home End", "\x1b[7~\x1b[8~", {scan(71), scan(79)}},
        Case{"Ins Del PgUp PgDn",
             "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
             {scan(82), scan(83), scan(73), scan(81)}},
        Case{"xterm F1..F4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {scan(59), scan(60), scan(61), scan(62)}},
        Case{"rxvt F1..F4",
             "\x1b[11~\x1b[12~\x1b[13~\x1b[14~",
             {scan(59), scan(60), scan(61), scan(62)}},
        Case{"console F1..F5",
             "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
             {scan(59), scan(60), scan(61), scan(62), scan(63)}},
        Case{"F5..F10",
             "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
             {scan(63), scan(64), scan(65), scan(66), scan(67), keys::f10}},
        Case{"F11 F12", "\x1b[23~\x1b[24~", {scan(133), scan(134)}},
        Case{"keypad in application mode",
             "\x1bOq\x1bOy\x1bOn\x1bOM",
             {ch('1'), ch('9'), ch('.'), keys::returnKey}}));

// Everything else is swallowed whole; the key after it comes through.
INSTANTIATE_TEST_SUITE_P(
    Swallowed, Decoding,
    ::testing::Values(
        Case{"Ctrl-Up", "\x1b[1;5Ak", {ch('k')}}, Case{"Shift-F10", "\x1b[21;2~k", {ch('k')}},
        Case{"old xterm modified F1", "\x1bO5Pk", {ch('k')}},
        Case{"unknown tilde key", "\x1b[99~k", {ch('k')}},
        Case{"a number too long for any key", "\x1b[222222222222222222221~k", {ch('k')}},
        Case{"Shift-Tab", "\x1b[Zk", {ch('k')}}, Case{"focus in", "\x1b[Ik", {ch('k')}},
        Case{"rxvt Shift-Insert", "\x1b[2$k", {ch('k')}},
        Case{"device attributes reply", "\x1b[?64;1;2ck", {ch('k')}},
        Case{"paste markers", "\x1b[200~ab\x1b[201~k", {ch('a'), ch('b'), ch('k')}},
        Case{"SGR mouse", "\x1b[<0;12;5Mk", {ch('k')}},
        Case{"X10 mouse, raw bytes", "\x1b[M \x1b!k", {ch('k')}},
        Case{"OSC ended by BEL", "\x1b]0;titre\x07k", {ch('k')}},
        Case{"OSC ended by ST", "\x1b]11;rgb:0/0/0\x1b\\k", {ch('k')}},
        Case{"DCS", "\x1bP1$r0m\x1b\\k", {ch('k')}}, Case{"APC", "\x1b_anything\x1b\\k", {ch('k')}},
        Case{"Alt with a letter", "\x1bxk", {ch('k')}},
        Case{"Alt with e acute", "\x1b\xc3\xa9k", {ch('k')}},
        Case{"unfinished, then a new sequence", "\x1b[1;\x1b[B", {keys::down}},
        Case{"unfinished, then a control", "\x1b[1\r", {keys::returnKey}},
        Case{"unfinished at the end", "\x1b[2", {}},
        Case{"unfinished string at the end", "\x1b]0;ti", {}}));

// Escape alone, and Escape followed by keys that start with ESC themselves.
INSTANTIATE_TEST_SUITE_P(
    Escape, Decoding,
    ::testing::Values(Case{"alone", "\x1b", {keys::escape}},
                      Case{"then an arrow", "\x1b\x1b[A", {keys::escape, keys::up}},
                      Case{"then F10", "\x1b\x1b[21~", {keys::escape, keys::f10}},
                      Case{"twice", "\x1b\x1b", {keys::escape, keys::escape}},
                      Case{"string ended by a new ESC", "\x1b]0;x\x1b[A", {keys::up}}));

TEST(EscapeDelay, EscapeAloneComesOnlyAfterTheDelay) {
  KeyDecoder decoder;
  decoder.feed("\x1b", Micros{1000});
  // The delay counts from the time given to feed, and settleAt tells the caller when to ask again.
  EXPECT_EQ(decoder.settleAt(), Micros{1000} + KeyDecoder::escapeDelay);
  EXPECT_EQ(decoder.next(Micros{1000}), std::nullopt);
  // One microsecond short of the delay there is still no key; at exactly the delay there is. Once
  // Escape is out, nothing is pending and settleAt is empty.
  EXPECT_EQ(decoder.next(Micros{1000} + KeyDecoder::escapeDelay - 1us), std::nullopt);
  EXPECT_EQ(decoder.next(Micros{1000} + KeyDecoder::escapeDelay), keys::escape);
  EXPECT_EQ(decoder.settleAt(), std::nullopt);
  // A bound on the constant itself, since every press of Escape is held back for that long.
  EXPECT_LE(KeyDecoder::escapeDelay, 50ms);
}

TEST(EscapeDelay, ASequenceSplitOverTwoReadsIsOneKey) {
  KeyDecoder decoder;
  decoder.feed("\x1b[2", Micros{0});
  // Asking in the middle of a sequence must neither give a key nor lose what has come so far:
  // "\x1b[2" and "1~" together are F10. The 10 ms between the reads must stay below the escape
  // delay.
  EXPECT_EQ(decoder.next(Micros{10ms}), std::nullopt);
  decoder.feed("1~", Micros{10ms});
  EXPECT_EQ(decoder.next(Micros{10ms}), keys::f10);
  EXPECT_EQ(decoder.next(Micros{1s}), std::nullopt);
}

TEST(EscapeDelay, AKeyAfterTheDelayFollowsAnEscape) {
  KeyDecoder decoder;
  decoder.feed("\x1b", Micros{0});
  // The second feed comes exactly when the delay is over, with no call of next in between, so feed
  // must itself settle the ESC before it takes the "x". Joined together the two would be Alt with
  // a letter, which is swallowed.
  decoder.feed("x", KeyDecoder::escapeDelay);
  EXPECT_EQ(decoder.next(KeyDecoder::escapeDelay), keys::escape);
  EXPECT_EQ(decoder.next(KeyDecoder::escapeDelay), ch('x'));
}

TEST(EscapeDelay, ACharacterSplitOverTwoReadsIsOneKey) {
  KeyDecoder decoder;
  // C3 alone is half of an e acute. It has to wait for A9 in the next read, 5 ms later, to become
  // byte 130.
  decoder.feed("\xc3", Micros{0});
  decoder.feed("\xa9", Micros{5ms});
  EXPECT_EQ(decoder.next(Micros{5ms}), glyph(130));
}

TEST(EscapeDelay, AnUnfinishedSequenceIsDroppedAndWhatFollowsKept) {
  KeyDecoder decoder;
  decoder.feed("\x1b[21", Micros{0});
  // By 100 ms the begun sequence has run out of time, as the delay is 50 ms at most. Were it still
  // open, the "a" would be taken as its final letter and lost.
  decoder.feed("a", Micros{100ms});
  EXPECT_EQ(decoder.next(Micros{100ms}), ch('a'));
  EXPECT_EQ(decoder.next(Micros{1s}), std::nullopt);
}

TEST(Clearing, ForgetsKeysAndTheSequenceBegun) {
  KeyDecoder decoder;
  decoder.feed("ab\x1b[2", Micros{0});
  // Both the finished keys, a and b, and the begun "\x1b[2" must go. If the latter stayed, the
  // "1~" that follows would complete it to F10 instead of giving two characters.
  decoder.clear();
  decoder.feed("1~c", Micros{1ms});
  EXPECT_EQ(decoder.next(Micros{1s}), ch('1'));
  EXPECT_EQ(decoder.next(Micros{1s}), ch('~'));
  EXPECT_EQ(decoder.next(Micros{1s}), ch('c'));
}

// No input at all gives a key of code 0 without a scan code, and no byte sequence ends in an
// endless wait: after the delay everything is settled.
TEST(AnyBytes, NeverGiveAnEmptyKeyAndAlwaysSettle) {
  // A fixed start makes every run of the test use the same byte strings, so a failure can be
  // repeated.
  std::uint32_t state = 12345;
  for (int run = 0; run < 2000; ++run) {
    std::string bytes;
    // From 1 to 12 bytes; the first string has 10, as 12345 % 12 is 9.
    const int length = 1 + static_cast<int>(state % 12);
    for (int i = 0; i < length; ++i) {
      // A linear congruential step whose unsigned overflow wraps by definition. The draw below
      // uses the bits from 16 up, because the lowest bits of such a generator repeat after very
      // few steps.
      state = state * 1103515245u + 12345u;
      // Mostly bytes that open, continue or end sequences, with pieces of UTF-8 and invalid bytes,
      // so that short strings often make broken or nested ones. The draw leaves out the literal's
      // closing NUL by taking one off its size.
      const char pool[] = "\x1b[O]P;0129~AM\x07\\\xc3\xa9\x80\xff";
      bytes += pool[(state >> 16) % (sizeof pool - 1)];
    }
    KeyDecoder decoder;
    decoder.feed(bytes, Micros{0});
    // The first question already comes a second after the feed, so nothing may be held back: the
    // loop has to end, and settleAt must then have no time left to name.
    while (auto key = decoder.next(Micros{1s}))
      EXPECT_FALSE(key->code == 0 && key->scan == 0);
    EXPECT_EQ(decoder.settleAt(), std::nullopt) << bytes;
  }
}

}  // namespace
}  // namespace blackjack::platform
