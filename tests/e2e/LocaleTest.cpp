// The table in a locale that cannot show all its glyphs: each glyph the terminal cannot show
// in exactly one cell is replaced by its ASCII stand-in, and every cell stays where it is, so
// the table is as aligned as in UTF-8.

#include <stdlib.h>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "ScratchFolder.h"
#include "StandIns.h"

namespace blackjack::e2e {
namespace {

// The screens of one round in UTF-8: the first bet prompt, the JOUEZ prompt, the round's end
// and the next bet prompt.
std::vector<ScreenImage> roundInUtf8() {
  GameSession game(1);
  EXPECT_TRUE(game.start());
  std::vector<ScreenImage> screens{game.screen()};
  const GameSession::Step start = game.bet("10");
  EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  screens.push_back(game.screen());
  game.answer("\r");
  EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::bet) << game.screen().dump();
  screens.push_back(game.roundEnd(start).value_or(ScreenImage{}));
  screens.push_back(game.screen());
  return screens;
}

// The same round in `environment`: each screen must be shown in turn with `glyphs` as their
// stand-ins and every other cell the same.
void expectTheSameRound(const std::vector<ScreenImage>& utf8, const SessionOptions& options,
                        const std::u32string& glyphs) {
  PtySession game(gameBinary(), gameArguments(1), options);
  const std::string keys[] = {"10\r", "\r", ""};
  PtySession::Step from = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    SCOPED_TRACE("screen " + std::to_string(i + 1));
    const ScreenImage expected = withStandIns(utf8[i], glyphs);
    const auto shown = game.waitUntil([&](const ScreenImage& s) { return s == expected; }, from);
    ASSERT_TRUE(shown.has_value()) << "expected:\n"
                                   << expected.dump() << "shown:\n"
                                   << game.screen().dump();
    from = *shown;
    if (i == 0 || i == 1) game.send(keys[i]);
  }
}

SessionOptions withLanguage(const std::string& language) {
  SessionOptions options;
  std::erase_if(options.environment,
                [](const std::string& entry) { return entry.starts_with("LANG="); });
  options.environment.push_back("LANG=" + language);
  return options;
}

TEST(Locale, OutsideUtf8EveryGlyphHasItsStandInAndTheTableKeepsItsPlaces) {
  const std::vector<ScreenImage> utf8 = roundInUtf8();
  ASSERT_EQ(utf8.size(), 4u);
  for (const char* language : {"C", "POSIX"}) {
    SCOPED_TRACE(language);
    expectTheSameRound(utf8, withLanguage(language), kGlyphsWithStandIns);
  }
}

// A UTF-8 locale of the test's own, made with localedef from the system's UTF-8 character map
// with three of the table's glyphs declared two cells wide, as an East Asian terminal shows
// them: those three get their stand-ins, the others are still shown as glyphs.
TEST(Locale, AGlyphTwoCellsWideHasItsStandIn) {
  const std::string charmap = "/usr/share/i18n/charmaps/UTF-8.gz";
  ScratchFolder folder;
  const std::string wide = (folder / "wide.charmap").string();
  const std::string make =
      "zcat " + shellQuoted(charmap) + " 2>/dev/null | awk '{ print } /^WIDTH$/ { " +
      "print \"<U2580>\\t2\"; print \"<U2665>\\t2\"; print \"<U25A0>\\t2\" }' > " +
      shellQuoted(wide) + " && localedef -i C -f " + shellQuoted(wide) + " " +
      shellQuoted((folder / "wide").string()) + " > /dev/null 2>&1";
  if (system(make.c_str()) != 0) GTEST_SKIP() << "no localedef or no " << charmap;
  SessionOptions options = withLanguage("wide");
  options.environment.push_back("LOCPATH=" + folder.path().string());
  expectTheSameRound(roundInUtf8(), options, U"▀♥■");
}

}  // namespace
}  // namespace blackjack::e2e
