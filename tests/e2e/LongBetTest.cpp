// A bet typed far past its field. The typing follows the console's rules: from the 19th
// character the line runs on over the frame and the rows below, and further on it scrolls the
// whole table up. Once the line is read the table is whole again, cell for cell, and the game
// goes on as after any other bet.

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "GameSession.h"
#include "ProcessProbe.h"
#include "Settled.h"

namespace blackjack::e2e {
namespace {

// The table with the bet prompt, as the first round shows it (a balance of 0: the balance row
// blank).
ScreenImage tableAtThePrompt(const std::string& field = "") {
  ScreenImage table = fixedTable();
  table.write(kBetRow, 55, kBetPrompt, kNormal);
  table.write(kBetRow, kBetColumn, field, kNormal);
  return table;
}

// Types a line of `digits` nines at the first bet prompt (each key read before the next, or
// pasted in one go), then Return; checks the table as the refusal shows it, the next prompt,
// and two rounds after it.
void betFarPastTheField(int digits, bool oneByOne) {
  GameSession game(1);
  ASSERT_TRUE(game.start());
  const PtySession::Step before = game.pty().now();
  if (oneByOne) {
    for (int i = 0; i < digits; ++i) {
      const std::uint64_t reads = processUse(game.pty().pid()).reads;
      game.pty().send("9");
      ASSERT_TRUE(settled(game.pty(), reads));
    }
  } else {
    game.pty().send(std::string(static_cast<std::size_t>(digits), '9'));
  }
  // The line did break the table while it was typed.
  ASSERT_TRUE(
      game.pty().waitUntil([](const ScreenImage& s) { return s.text(1, 1, 3) != "▀▀▀"; }, before))
      << game.screen().dump();
  game.pty().send("\r");

  // Far above 500: refused, with the field showing what of the line fits in it.
  ScreenImage refused = tableAtThePrompt(std::string(18, '9'));
  refused.write(23, 55, "Mise maximum : 500 ", kNormal);
  const auto shown =
      game.pty().waitUntil([&](const ScreenImage& s) { return shows(s, refused); }, before);
  EXPECT_TRUE(shown.has_value()) << sameRows(game.screen(), refused, 1, 25);

  const auto prompt = game.pty().waitUntil([](const ScreenImage& s) {
    return promptOn(s) == Prompt{Prompt::bet} && s.text(kBetRow, kBetColumn, 3) == "   ";
  });
  ASSERT_TRUE(prompt.has_value()) << game.screen().dump();
  EXPECT_TRUE(sameRows(game.terminal().screenAt(*prompt), tableAtThePrompt(), 1, 25));

  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    game.bet("10");
    ASSERT_TRUE(game.prompt().has_value()) << game.screen().dump();
    while (game.prompt() && game.prompt()->kind != Prompt::bet)
      game.answer(game.prompt()->kind == Prompt::insurance ? "N" : "\r");
    ASSERT_TRUE(game.prompt().has_value()) << game.screen().dump();
    const ScreenImage next = game.terminal().screenAt(game.promptStep());
    EXPECT_TRUE(sameRows(next, fixedTable(), 1, 20));
    EXPECT_TRUE(sameRows(next, fixedTable(), 24, 25));
  }
  game.pty().send("FIN\r");
  EXPECT_EQ(game.pty().waitForExit(), 0);
}

TEST(LongBet, ThreeHundredTypedDigitsLeaveTheTableWholeOnceRead) {
  betFarPastTheField(300, true);
}

TEST(LongBet, APasteOfOneMegabyteLeavesTheTableWholeOnceRead) {
#ifdef BLACKJACK_SANITIZED_GAME
  // Under the sanitizers each key costs the game some forty times as long: a paste of 64 KB
  // there, still far more than the line takes.
  betFarPastTheField(1 << 16, false);
#else
  betFarPastTheField(1 << 20, false);
#endif
}

}  // namespace
}  // namespace blackjack::e2e
