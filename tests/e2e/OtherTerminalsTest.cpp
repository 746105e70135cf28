// The table on terminals that differ from libvterm in what they make of the game's output: one
// that ignores the repeat of a character (REP), as many that call themselves xterm do, and one
// whose colour numbers are red, green and blue (xterm-direct).

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {
namespace {

// Answers the prompt that waits, the same way for the same prompt and turn: bets of 10 and
// 25, the insurance declined, a card, a stand or a double at JOUEZ. Whether a prompt waits.
bool answerPrompt(GameSession& game, int turn) {
  if (!game.prompt()) return false;
  switch (game.prompt()->kind) {
    case Prompt::bet:
      game.bet(turn % 2 == 0 ? "10" : "25");
      break;
    case Prompt::insurance:
      game.answer("N");
      break;
    case Prompt::jouez: {
      static const char* const choices[] = {"C", "\r", "D"};
      game.answer(choices[turn % 3]);
      break;
    }
  }
  return game.prompt().has_value();
}

constexpr int kTurns = 12;  // prompts answered: the first table, then three rounds or so

TEST(OtherTerminals, OneThatIgnoresRepeatsShowsTheSameTableCellForCell) {
  GameSession game(3);
  ASSERT_TRUE(game.start());
  Emulator ignoring(25, 80, Emulator::Repeat::ignored);
  std::size_t fed = 0;
  int rounds = 0;
  for (int turn = 0; turn <= kTurns; ++turn) {
    SCOPED_TRACE(turn);
    // At a prompt the game waits: what it wrote is the whole screen.
    const std::string& bytes = game.terminal().fed();
    ignoring.feed(std::string_view(bytes).substr(fed));
    fed = bytes.size();
    EXPECT_TRUE(sameRows(ignoring.screen(), game.screen(), 1, 25));
    EXPECT_EQ(ignoring.cursor(), game.terminal().cursor());
    EXPECT_EQ(ignoring.cursorVisible(), game.terminal().cursorVisible());
    if (game.prompt()->kind == Prompt::bet) ++rounds;
    ASSERT_TRUE(answerPrompt(game, turn)) << game.screen().dump();
  }
  EXPECT_GE(rounds, 2);  // the first table, and at least one whole round after it
}

// Plays the same prompts on xterm-256color and on `term`, and compares every cell's colours in
// RGB, with its glyph and attributes, at each of them.
void expectColoursOf256(const std::string& term) {
  SessionOptions direct;
  direct.environment[0] = "TERM=" + term;
  GameSession indexed(3);
  GameSession rgb(3, direct);
  ASSERT_TRUE(indexed.start());
  ASSERT_TRUE(rgb.start());
  bool flashed = false;  // a blinking bright white prompt was among the screens compared
  for (int turn = 0; turn <= kTurns; ++turn) {
    SCOPED_TRACE(turn);
    ASSERT_EQ(rgb.prompt(), indexed.prompt());
    const ScreenImage shown = indexed.screen();
    const ScreenImage other = rgb.screen();
    int differing = 0;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const CellLook& look = shown.cell(row, column);
        const CellLook& otherLook = other.cell(row, column);
        const Emulator::Rgb want = indexed.terminal().rgbAt(row, column);
        const Emulator::Rgb got = rgb.terminal().rgbAt(row, column);
        const bool same = got == want && look.glyph == otherLook.glyph &&
                          look.bold == otherLook.bold && look.blink == otherLook.blink &&
                          look.reverse == otherLook.reverse;
        if (!same && ++differing <= 5)
          ADD_FAILURE() << "at " << row << "," << column << " " << std::hex << got.foreground
                        << " on " << got.background << ", on xterm-256color " << want.foreground
                        << " on " << want.background;
        flashed = flashed || (look.blink && want.foreground == 0xffffff);
      }
    }
    EXPECT_EQ(differing, 0);
    answerPrompt(rgb, turn);
    ASSERT_TRUE(answerPrompt(indexed, turn)) << indexed.screen().dump();
  }
  EXPECT_TRUE(flashed);
}

// Each writes its red, green and blue its own way: the ITU form with an empty colour space
// (xterm), without it (xterm-direct2), with semicolons (VTE).
TEST(OtherTerminals, DirectColourShowsEveryCellInTheColoursOf256) {
  for (const char* term : {"xterm-direct", "xterm-direct2", "vte-direct"}) {
    SCOPED_TRACE(term);
    expectColoursOf256(term);
  }
}

}  // namespace
}  // namespace blackjack::e2e
