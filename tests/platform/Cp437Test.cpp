#include "platform/Cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace blackjack::platform {
namespace {

// The code points the UTF-8 bytes of a glyph spell, to check a glyph is one character.
std::u32string decodeUtf8(const std::string& bytes) {
  std::u32string out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // The lead byte gives the length, and the mask strips its length bits. For the heart, E2 99
    // A5: E2 means 3 bytes and leaves 2, then 99 adds 0x19 to make 0x99, and A5 adds 0x25 to make
    // 0x2665. The input must be whole UTF-8, as neither the lead nor the following bytes are
    // checked.
    const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    out += c;
    i += length;
  }
  return out;
}

int oneCell(char32_t) {
  return 1;
}

struct GameGlyph {
  std::uint8_t byte;
  char32_t unicode;
  char standIn;
};

// The glyphs the table, the cards and the messages write besides plain ASCII.
constexpr GameGlyph gameGlyphs[] = {
    {3, U'\u2665', 'h'},   {4, U'\u2666', 'd'},   {5, U'\u2663', 'c'},   {6, U'\u2660', 's'},
    {15, U'\u263C', '#'},  {186, U'\u2551', '|'}, {188, U'\u255D', '+'}, {205, U'\u2550', '='},
    {223, U'\u2580', '-'}, {254, U'\u25A0', '*'}, {0, U' ', ' '},        {130, U'\u00E9', 'e'},
};

TEST(Cp437, TheGameGlyphsShowAsTheirCharactersOrStandIns) {
  const GlyphTable utf8 = makeGlyphTable(true, oneCell);
  const GlyphTable ascii = makeGlyphTable(false, oneCell);
  for (const GameGlyph& g : gameGlyphs) {
    EXPECT_EQ(unicodeOf(g.byte), g.unicode) << int(g.byte);
    EXPECT_EQ(utf8[g.byte], utf8Of(g.unicode)) << int(g.byte);
    EXPECT_EQ(ascii[g.byte], std::string(1, g.standIn)) << int(g.byte);
  }
}

TEST(Cp437, EveryByteIsExactlyOneCharacterAndComesBackFromIt) {
  const GlyphTable utf8 = makeGlyphTable(true, oneCell);
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    const auto b = static_cast<std::uint8_t>(byte);
    EXPECT_EQ(decodeUtf8(utf8[b]), std::u32string(1, unicodeOf(b))) << byte;
    if (byte == 0) continue;  // shows the blank of byte 32
    // A character seen before would mean two bytes share it, and cp437Of could not lead back to
    // both.
    EXPECT_TRUE(seen.insert(unicodeOf(b)).second) << byte;
    EXPECT_EQ(cp437Of(unicodeOf(b)), b) << byte;
  }
  EXPECT_EQ(unicodeOf('A'), U'A');
  EXPECT_EQ(cp437Of(U'\u20AC'), std::nullopt);  // the euro sign
  EXPECT_EQ(cp437Of(U'\0'), std::nullopt);
}

TEST(Cp437, WithoutUtf8EveryGlyphIsOnePrintableAsciiCharacter) {
  const GlyphTable ascii = makeGlyphTable(false, oneCell);
  for (int byte = 0; byte < 256; ++byte) {
    // The size is asserted first, since the lines below read the character at index 0.
    ASSERT_EQ(ascii[byte].size(), 1u) << byte;
    EXPECT_GE(ascii[byte][0], ' ') << byte;
    EXPECT_LE(ascii[byte][0], '~') << byte;
    if (byte >= 32 && byte < 127) {
      EXPECT_EQ(ascii[byte][0], static_cast<char>(byte));
    }
  }
}

TEST(Cp437, AGlyphNotExactlyOneCellWideGetsItsStandIn) {
  const GlyphTable table = makeGlyphTable(true, [](char32_t c) {
    if (c == U'\u2665') return 2;   // shown wide
    if (c == U'\u2551') return -1;  // not printable here
    if (c == U'\u25A0') return 0;
    return 1;
  });
  EXPECT_EQ(table[3], "h");
  EXPECT_EQ(table[186], "|");
  EXPECT_EQ(table[254], "*");
  EXPECT_EQ(table[4], utf8Of(U'\u2666'));
  EXPECT_EQ(table['A'], "A");
}

}  // namespace
}  // namespace blackjack::platform
