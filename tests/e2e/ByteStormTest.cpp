// Storms of bytes at every kind of prompt: escape sequences of every kind, random bytes, long
// pastes, sequences left unfinished. The game never crashes or hangs, never takes a sequence
// for a key or echoes a control byte into the bet, never writes outside its 80 x 25 cells (the
// terminal here is larger), and still answers the keys that follow.

#include <poll.h>

#include <gtest/gtest.h>

#include "ByteStorm.h"
#include "GameSession.h"
#include "PlayArguments.h"
#include "ProcessProbe.h"
#include "Settled.h"

namespace blackjack::e2e {
namespace {

const std::string kCancel = "\x18";  // CAN: ends whatever sequence is still open
const std::string kDelete = "\x7f";

// A terminal larger than the table, so that a cell written outside it would show; the beep as
// the bell, so that a wrong key is seen and costs no time.
class StormedGame {
 public:
  explicit StormedGame(int seed) : game_(gameBinary(), playArguments(seed, 1, "bell"), large()) {}

  GameSession& game() { return game_; }
  PtySession& pty() { return game_.pty(); }

  // No step of the screen's history shows anything outside the table's 25 x 80 cells.
  ::testing::AssertionResult nothingOutside() const {
    const auto outside = game_.terminal().firstStepWhere(0, [](const ScreenImage& s) {
      for (int row = 1; row <= s.rowCount(); ++row) {
        for (int column = row > 25 ? 1 : 81; column <= s.columnCount(); ++column) {
          if (s.cell(row, column) != CellLook{}) return true;
        }
      }
      return false;
    });
    if (!outside) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "written outside the table at step " << *outside << "\n"
                                         << game_.terminal().screenAt(*outside).dump();
  }

  // Leaves with FIN from the bet prompt.
  void finish() {
    ASSERT_TRUE(game_.prompt() && game_.prompt()->kind == Prompt::bet) << game_.screen().dump();
    game_.answer("FIN\r");
    EXPECT_EQ(pty().waitForExit(), 0);
  }

 private:
  static SessionOptions large() {
    SessionOptions options;
    options.rows = 30;
    options.columns = 100;
    return options;
  }

  GameSession game_;
};

// Sends a storm in pieces that each end before an ESC, each once the game has read the one
// before. A storm sent whole fills the terminal's buffer, and a sequence cut where the buffer
// filled would wait for its end while this process is off the processor: on a loaded machine
// for longer than the Escape delay, and a terminal's own sequence never waits like that.
void sendInWholePieces(StormedGame& stormed, std::string_view storm) {
  PtySession& pty = stormed.pty();
  constexpr std::size_t piece = 512;
  while (!storm.empty()) {
    const std::size_t cut = storm.size() <= piece ? storm.size() : storm.find('\x1b', piece);
    const std::uint64_t reads = processUse(pty.pid()).reads;
    pty.send(storm.substr(0, cut));
    ASSERT_TRUE(tookAllInput(
        pty.pid(),
        [&] { pty.waitUntil([](const ScreenImage&) { return false; }, milliseconds(2)); }, reads));
    storm.remove_prefix(std::min(cut, storm.size()));
  }
}

// The glyphs of the code page's control bytes (1..31, 127): a control byte echoed into the bet
// would show as one of them. At the bet prompt no card is on the table, so none is shown.
bool showsAControlByte(const ScreenImage& s) {
  const std::u32string controls = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂";
  for (int row = 1; row <= s.rowCount(); ++row) {
    for (int column = 1; column <= s.columnCount(); ++column) {
      if (controls.find(s.cell(row, column).glyph) != std::u32string::npos) return true;
    }
  }
  return false;
}

// The typed bet, once a storm is over, is `typed` alone where the entry began: on the bet row,
// or a row higher once a long entry has scrolled the screen (and erased the prompt's F).
bool betReads(const ScreenImage& s, const std::string& typed) {
  const int length = static_cast<int>(typed.size()) + 1;
  return s.cursorVisible() && (s.text(kBetRow, kBetColumn, length) == typed + " " ||
                               s.text(kBetRow - 1, kBetColumn, length) == typed + " ");
}

TEST(ByteStorm, AtTheBetPromptOnlyTheTypedCharactersReachTheBet) {
  struct Case {
    const char* what;
    std::function<std::string(ByteStorm&)> storm;
    std::string typed;  // what the bet must read afterwards
  };
  const Case cases[] = {
      {"sequences around typed characters",
       [](ByteStorm& storm) { return storm.sequencesAround("12.5", 1500); }, "12.59"},
      {"random bytes",
       [](ByteStorm& storm) {
         return storm.randomBytes(4000, kSignalAndReturnBytes) + kCancel +
                std::string(300, kDelete[0]);
       },
       "9"},
      {"a long paste, bracketed, then a longer one bare",
       [](ByteStorm& storm) {
         std::string pasted;
         for (int i = 0; i < 5000; ++i)
           pasted += static_cast<char>('0' + i % 10);
         return "\x1b[200~" + pasted + "\x1b[201~" +
                storm.randomBytes(3000, kSignalAndReturnBytes + "\x1b\x7f\b") + kCancel +
                std::string(300, kDelete[0]);
       },
       "9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StormedGame stormed(1);
    ASSERT_TRUE(stormed.game().start());
    ByteStorm storm(7);
    const PtySession::Step before = stormed.pty().now();
    sendInWholePieces(stormed, c.storm(storm));
    stormed.pty().send(kCancel + "9");
    // The last key comes last: once it shows, all of the storm has been taken in.
    const auto over =
        stormed.pty().waitUntil([&](const ScreenImage& s) { return betReads(s, c.typed); }, before);
    ASSERT_TRUE(over.has_value()) << stormed.game().screen().dump();
    // Not even for a moment did a control byte show: no card is on the table meanwhile.
    const auto control = stormed.game().terminal().firstStepWhere(before, showsAControlByte);
    EXPECT_TRUE(!control || *control > *over)
        << stormed.game().terminal().screenAt(*control).dump();
    // The bet is still answered: cleared, then typed again.
    stormed.pty().send(std::string(10, kDelete[0]) + "10\r");
    EXPECT_TRUE(stormed.pty().waitUntil([](const ScreenImage& s) {
      const std::optional<Prompt> prompt = promptOn(s);
      return prompt && prompt->kind != Prompt::bet;
    })) << stormed.game().screen().dump();
    EXPECT_TRUE(stormed.nothingOutside());
  }
}

// The first seed whose first round, with a bet of 10, offers the insurance and, declined, comes
// to a JOUEZ prompt.
std::optional<int> seedWithInsuranceThenJouez() {
  for (int seed = 1; seed <= 200; ++seed) {
    GameSession game(seed);
    if (!game.start()) return std::nullopt;
    game.bet("10");
    if (!game.prompt() || game.prompt()->kind != Prompt::insurance) continue;
    game.answer("N");
    if (game.prompt() && game.prompt()->kind == Prompt::jouez) return seed;
  }
  return std::nullopt;
}

// At the single-key prompts every key is an answer, so only sequences that are no key are
// sent with the answer that follows: the prompt must get that answer, and ring no bell.
TEST(ByteStorm, AtTheSingleKeyPromptsASequenceIsNeverTakenForAKey) {
  const std::optional<int> seed = seedWithInsuranceThenJouez();
  ASSERT_TRUE(seed.has_value()) << "no seed offers the insurance and then a choice";
  StormedGame stormed(*seed);
  GameSession& game = stormed.game();
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::insurance) << game.screen().dump();
  ByteStorm storm(11);
  const int bells = game.terminal().bells();
  sendInWholePieces(stormed, storm.sequencesOfNoKey(1500));
  game.answer("N");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  sendInWholePieces(stormed, storm.sequencesOfNoKey(1500));
  game.answer("\r");
  EXPECT_EQ(game.terminal().bells(), bells);
  EXPECT_TRUE(stormed.nothingOutside());
  stormed.finish();
}

// Wrong keys by the thousand at JOUEZ, and sequences left unfinished (each dropped once the
// terminal has been quiet for a moment): the prompt rings and waits, and the next right key
// is answered.
TEST(ByteStorm, AtJouezAStormOfWrongKeysAndUnfinishedSequencesLeavesThePromptWaiting) {
  StormedGame stormed(1);
  GameSession& game = stormed.game();
  ASSERT_TRUE(game.start());
  game.bet("10");
  ASSERT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
  const int bells = game.terminal().bells();
  ByteStorm storm(13);
  const std::uint64_t reads = processUse(stormed.pty().pid()).reads;
  stormed.pty().send(storm.randomBytes(3000, kSignalAndReturnBytes + "\x1b" + "CcDdPp0"));
  for (const char* unfinished :
       {"\x1b[12;", "\x1b]0;title", "\x1bP1$r", "\x1bO", "\x1b[<0;5", "\xe2\x99", "\x1b[M!"}) {
    stormed.pty().send(unfinished);
    poll(nullptr, 0, 60);
  }
  ASSERT_TRUE(settled(stormed.pty(), reads));
  EXPECT_GT(game.terminal().bells(), bells) << game.screen().dump();
  EXPECT_TRUE(promptOn(game.screen()) == game.prompt()) << game.screen().dump();
  game.answer(kCancel + "\r");
  EXPECT_TRUE(stormed.nothingOutside());
  stormed.finish();
}

}  // namespace
}  // namespace blackjack::e2e
