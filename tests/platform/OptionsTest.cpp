/*
 * Exercises parseCommandLine over lists of arguments, with no process or terminal involved. A
 * parse ends in one of two ways: a filled set of options with no reply, or a reply carrying an
 * exit status and the texts for stdout and stderr. Tables of accepted and refused lists drive the
 * two parameterized suites, and the tests after them cover the history options, the options that
 * answer at once, and the layout of the help text. Each check parses afresh, so no state passes
 * from one case to the next.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace blackjack::app {
namespace {

using namespace std::chrono_literals;

// The vector dies on return, but the literals its views point to last for the whole run. The fixed
// version is what the --version and -V cases expect to read back.
CommandLine parse(std::vector<std::string_view> args) {
  return parseCommandLine(args, "9.8.7");
}

TEST(Options, NoArgumentIsTheGameAsItStands) {
  const CommandLine line = parse({});
  EXPECT_FALSE(line.reply);
  EXPECT_EQ(line.options.game.seed, std::nullopt);
  EXPECT_EQ(line.options.game.pauseLength, 1200ms);
  EXPECT_EQ(line.options.sound, SoundChoice::automatic);
}

TEST(Options, CoachAndStatsAreFlagsOffUnlessGiven) {
  EXPECT_FALSE(parse({}).options.coach);
  EXPECT_FALSE(parse({}).options.stats);
  // Two flags in a row: had --stats taken the next word as its value, --coach would be swallowed
  // and stay off.
  const CommandLine line = parse({"--stats", "--coach", "--seed", "3"});
  ASSERT_FALSE(line.reply);
  EXPECT_TRUE(line.options.coach);
  EXPECT_TRUE(line.options.stats);
  EXPECT_FALSE(parse({"--coach"}).options.stats);
  // A flag takes no value, so giving it one is a usage error with status 2.
  const CommandLine valued = parse({"--stats=yes"});
  ASSERT_TRUE(valued.reply);
  EXPECT_EQ(valued.reply->status, 2);
}

// One accepted argument list and the options it must give. A row names every outcome, defaults
// included, so an option that disturbs another one shows up.
struct Good {
  std::vector<std::string_view> args;
  // Empty when no seed was given, which is distinct from the valid seed 0.
  std::optional<std::int64_t> seed;
  Micros pause;
  SoundChoice sound;
  // Has a default so that only the --no-resize rows need to state it.
  bool askToGrow = true;
};

class GoodOptions : public ::testing::TestWithParam<Good> {};

TEST_P(GoodOptions, AreTaken) {
  const Good& good = GetParam();
  const CommandLine line = parse(good.args);
  // The message is built only when the assertion fails, that is when a reply exists to be read.
  ASSERT_FALSE(line.reply) << line.reply->err;
  EXPECT_EQ(line.options.game.seed, good.seed);
  EXPECT_EQ(line.options.game.pauseLength, good.pause);
  EXPECT_EQ(line.options.sound, good.sound);
  EXPECT_EQ(line.options.askToGrow, good.askToGrow);
}

constexpr auto automatic = SoundChoice::automatic;
// The limits are exact: 9223372036854775807 is the largest 64-bit seed, and 86400000 ms is 24 * 60
// * 60 * 1000, one full day. A repeated option keeps its last value, so seeds 1 then 2 give 2.
// "--se" is enough for --seed, since --sound and --stats part from it at the second letter.
INSTANTIATE_TEST_SUITE_P(
    Table, GoodOptions,
    ::testing::Values(
        Good{{"--seed", "42"}, 42, 1200ms, automatic}, Good{{"--seed=42"}, 42, 1200ms, automatic},
        Good{{"--seed", "-7"}, -7, 1200ms, automatic}, Good{{"--seed", "0"}, 0, 1200ms, automatic},
        Good{{"--seed", "9223372036854775807"}, INT64_MAX, 1200ms, automatic},
        Good{{"--pause-ms", "0"}, std::nullopt, 0ms, automatic},
        Good{{"--pause-ms=250"}, std::nullopt, 250ms, automatic},
        Good{{"--pause-ms", "86400000"}, std::nullopt, 86400s, automatic},
        Good{{"--sound", "off"}, std::nullopt, 1200ms, SoundChoice::off},
        Good{{"--sound=bell"}, std::nullopt, 1200ms, SoundChoice::bell},
        Good{{"--sound", "auto"}, std::nullopt, 1200ms, automatic},
        Good{{"--seed", "1", "--seed", "2"}, 2, 1200ms, automatic},
        Good{{"--seed", "5", "--pause-ms", "10", "--sound", "off"}, 5, 10ms, SoundChoice::off},
        // Abbreviations that name one option only, with the value either way.
        Good{{"--se", "3"}, 3, 1200ms, automatic},
        Good{{"--so=off"}, std::nullopt, 1200ms, SoundChoice::off},
        Good{{"--p", "5"}, std::nullopt, 5ms, automatic},
        Good{{"--no-resize"}, std::nullopt, 1200ms, automatic, false},
        Good{{"--no-r"}, std::nullopt, 1200ms, automatic, false},
        // `--` ends the options; a value that looks like an option is still a value.
        Good{{"--seed", "4", "--"}, 4, 1200ms, automatic},
        Good{{"--"}, std::nullopt, 1200ms, automatic}));

struct Bad {
  std::vector<std::string_view> args;
  // Only the part between the program's name and the hint, which the test adds itself.
  std::string_view says;
};

class BadOptions : public ::testing::TestWithParam<Bad> {};

TEST_P(BadOptions, SayWhatIsWrongInOneLineThenWhereToLookAndExitWithTwo) {
  const CommandLine line = parse(GetParam().args);
  ASSERT_TRUE(line.reply);
  EXPECT_EQ(line.reply->status, 2);
  EXPECT_EQ(line.reply->out, "");
  // The whole text is compared, so an extra line or a missing newline fails too. The view is made
  // a string first because the concatenation needs one.
  EXPECT_EQ(line.reply->err, "blackjack: " + std::string(GetParam().says) +
                                 "\nTry 'blackjack --help' for more information.\n");
}

// Messages give the option's full name even when it was abbreviated, as "--se=12x" shows, and an
// unknown option is quoted without its value. A seed too large for 64 bits is refused like any
// other text that is no number, while a pause of 86400001 ms, one past a day, has its own message.
// The last literal is split because "\x9b2" would be read as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        Bad{{"--seed"}, "option '--seed' requires an argument"},
        Bad{{"--seed="}, "--seed needs a whole number, not ''"},
        Bad{{"--seed", "x"}, "--seed needs a whole number, not 'x'"},
        Bad{{"--se=12x"}, "--seed needs a whole number, not '12x'"},
        Bad{{"--seed", "1.5"}, "--seed needs a whole number, not '1.5'"},
        Bad{{"--seed", "99999999999999999999"},
            "--seed needs a whole number, not '99999999999999999999'"},
        Bad{{"--pause-ms"}, "option '--pause-ms' requires an argument"},
        Bad{{"--pause-ms", "-1"}, "--pause-ms needs a whole number of milliseconds, not '-1'"},
        Bad{{"--pause-ms", " 5"}, "--pause-ms needs a whole number of milliseconds, not ' 5'"},
        Bad{{"--pause-ms", "86400001"}, "--pause-ms 86400001 is longer than a day"},
        Bad{{"--sound", "loud"}, "--sound must be auto, bell or off, not 'loud'"},
        Bad{{"--sound"}, "option '--sound' requires an argument"},
        Bad{{"--bogus"}, "unrecognized option '--bogus'"},
        Bad{{"--bogus=1"}, "unrecognized option '--bogus'"},
        Bad{{"--s", "1"}, "option '--s' is ambiguous; possibilities: '--seed' '--sound' '--stats'"},
        Bad{{"-s"}, "invalid option -- 's'"}, Bad{{"seed"}, "unexpected argument 'seed'"},
        Bad{{"--", "--seed", "1"}, "unexpected argument '--seed'"},
        Bad{{"--help=now"}, "option '--help' doesn't allow an argument"},
        Bad{{"--no-resize=yes"}, "option '--no-resize' doesn't allow an argument"},
        Bad{{"--no"}, "option '--no' is ambiguous; possibilities: '--no-resize' '--no-history'"},
        Bad{{"--history", "--format", "csv"}, "--format must be table or tsv, not 'csv'"},
        Bad{{"--format"}, "option '--format' requires an argument"},
        Bad{{"--seed", "3", "--sound", "on"}, "--sound must be auto, bell or off, not 'on'"},
        // Repeated with their control characters escaped, so that they cannot act on the
        // terminal the message goes to.
        Bad{{"--\x1b]0;x\a"}, "unrecognized option '--\\e]0;x\\a'"},
        Bad{{"--seed", "\x1b[2J"}, "--seed needs a whole number, not '\\e[2J'"},
        Bad{{"-\x1b"}, "invalid option -- '\\e'"},
        Bad{{"\x9b"
             "2J"},
            "unexpected argument '\\x9b2J'"}));

// The history is kept unless --no-history; --history and --continue each set their own.
TEST(Options, HistoryOptionsSetTheirsAlone) {
  const struct {
    std::vector<std::string_view> args;
    // In the order of the checks below: keepHistory, showHistory, historyTsv, continueSession. The
    // later of two --format options wins, so tsv then table leaves tsv false, and --continue with
    // --no-history sets both outcomes without conflict.
    bool keep, show, tsv, continues;
  } cases[] = {
      {{}, true, false, false, false},
      {{"--no-history"}, false, false, false, false},
      {{"--history"}, true, true, false, false},
      {{"--history", "--format", "tsv"}, true, true, true, false},
      {{"--format=tsv", "--history", "--format", "table"}, true, true, false, false},
      {{"--continue"}, true, false, false, true},
      {{"--continue", "--no-history"}, false, false, false, true},
  };
  for (const auto& c : cases) {
    const CommandLine line = parse(c.args);
    ASSERT_FALSE(line.reply) << line.reply->err;
    EXPECT_EQ(line.options.keepHistory, c.keep);
    EXPECT_EQ(line.options.showHistory, c.show);
    EXPECT_EQ(line.options.historyTsv, c.tsv);
    EXPECT_EQ(line.options.continueSession, c.continues);
  }
}

// Each answers on stdout with 0 and ends the reading: what follows it is not looked at.
TEST(Options, HelpVersionAndRulesAnswerOnStdoutWithZero) {
  struct Case {
    std::vector<std::string_view> args;
    // Just the beginning of the output, so the rest of a long text can change freely.
    std::string_view starts;
    bool paged;
  };
  // "-h" before "--bogus" proves that reading stops: had it gone on, the unknown option would give
  // status 2. "--he" is already unique, as --history differs at the second letter.
  const Case cases[] = {
      {{"--seed", "3", "--help"}, "Usage: blackjack [OPTION]...\n", false},
      {{"-h", "--bogus"}, "Usage: blackjack [OPTION]...\n", false},
      {{"--he"}, "Usage: blackjack [OPTION]...\n", false},
      {{"--version"}, "blackjack 9.8.7\nCopyright (C) 2026 The blackjack developers\n", false},
      {{"-V"}, "blackjack 9.8.7\n", false},
      {{"--rules"}, "BLACKJACK: THE RULES AND THE KEYS\n", true},
  };
  for (const Case& c : cases) {
    // Needs at least one argument in every case, since front() of an empty list is undefined.
    SCOPED_TRACE(c.args.front());
    const CommandLine line = parse(c.args);
    ASSERT_TRUE(line.reply);
    EXPECT_EQ(line.reply->status, 0);
    // Output shorter than the expected start gives a shorter substring and a plain mismatch, not
    // an exception.
    EXPECT_EQ(line.reply->out.substr(0, c.starts.size()), c.starts);
    EXPECT_EQ(line.reply->err, "");
    EXPECT_EQ(line.reply->paged, c.paged);
  }
}

// --help lists every option with its description beside it, within 80 columns, and names
// every key of the game.
TEST(Options, HelpNamesEveryOptionAndKeyWithin80Columns) {
  // Copied, because the parsed line is a temporary that ends with this statement.
  const std::string help = parse({"--help"}).reply->out;
  for (const char* option :
       {"      --seed N", "      --pause-ms N", "      --sound auto|bell|off", "      --no-resize",
        "      --continue", "      --no-history", "      --history", "      --format table|tsv",
        "      --rules", "  -h, --help", "  -V, --version"}) {
    // The newline in front ties the match to the start of a line, so a mention within a
    // description does not count.
    EXPECT_NE(help.find(std::string("\n") + option), std::string::npos) << option;
  }
  // The spaces after the single letters keep them from matching inside ordinary words.
  for (const char* key : {"FIN", "C  ", "D  ", "P  ", "0 or Return", "O  ", "F10", "Ctrl-C",
                          "Ctrl-Z", "80 columns by 25 lines", "Exit status:"}) {
    EXPECT_NE(help.find(key), std::string::npos) << key;
  }
  std::size_t start = 0;
  // Each pass measures one line without its newline: a line starting at 0 whose newline is at 80
  // has length 80 and just passes. After the last newline find returns npos and the loop ends.
  for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1)
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
}

}  // namespace
}  // namespace blackjack::app
