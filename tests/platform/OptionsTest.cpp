#include "app/Options.h"

#include <gtest/gtest.h>

#include <vector>

namespace blackjack::app {
namespace {

using namespace std::chrono_literals;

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
  const CommandLine line = parse({"--stats", "--coach", "--seed", "3"});
  ASSERT_FALSE(line.reply);
  EXPECT_TRUE(line.options.coach);
  EXPECT_TRUE(line.options.stats);
  EXPECT_FALSE(parse({"--coach"}).options.stats);
  const CommandLine valued = parse({"--stats=yes"});
  ASSERT_TRUE(valued.reply);
  EXPECT_EQ(valued.reply->status, 2);
}

struct Good {
  std::vector<std::string_view> args;
  std::optional<std::int64_t> seed;
  Micros pause;
  SoundChoice sound;
};

class GoodOptions : public ::testing::TestWithParam<Good> {};

TEST_P(GoodOptions, AreTaken) {
  const Good& good = GetParam();
  const CommandLine line = parse(good.args);
  ASSERT_FALSE(line.reply) << line.reply->err;
  EXPECT_EQ(line.options.game.seed, good.seed);
  EXPECT_EQ(line.options.game.pauseLength, good.pause);
  EXPECT_EQ(line.options.sound, good.sound);
}

constexpr auto automatic = SoundChoice::automatic;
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
        Good{{"--seed", "5", "--pause-ms", "10", "--sound", "off"}, 5, 10ms, SoundChoice::off}));

struct Bad {
  std::vector<std::string_view> args;
  std::string_view says;
};

class BadOptions : public ::testing::TestWithParam<Bad> {};

TEST_P(BadOptions, SayWhatIsWrongThenTheUsageAndExitWithTwo) {
  const CommandLine line = parse(GetParam().args);
  ASSERT_TRUE(line.reply);
  EXPECT_EQ(line.reply->status, 2);
  EXPECT_EQ(line.reply->out, "");
  const std::string& err = line.reply->err;
  const std::string first = err.substr(0, err.find('\n') + 1);
  EXPECT_EQ(first, "blackjack: " + std::string(GetParam().says) + "\n");
  EXPECT_EQ(err.substr(first.size()), usage());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        Bad{{"--seed"}, "--seed needs a value"},
        Bad{{"--seed="}, "--seed needs a whole number, not ''"},
        Bad{{"--seed", "x"}, "--seed needs a whole number, not 'x'"},
        Bad{{"--seed", "12x"}, "--seed needs a whole number, not '12x'"},
        Bad{{"--seed", "1.5"}, "--seed needs a whole number, not '1.5'"},
        Bad{{"--seed", "99999999999999999999"},
            "--seed needs a whole number, not '99999999999999999999'"},
        Bad{{"--pause-ms"}, "--pause-ms needs a value"},
        Bad{{"--pause-ms", "-1"}, "--pause-ms needs a whole number of milliseconds, not '-1'"},
        Bad{{"--pause-ms", " 5"}, "--pause-ms needs a whole number of milliseconds, not ' 5'"},
        Bad{{"--pause-ms", "86400001"}, "--pause-ms 86400001 is longer than a day"},
        Bad{{"--sound", "loud"}, "--sound must be auto, bell or off, not 'loud'"},
        Bad{{"--sound"}, "--sound needs a value"}, Bad{{"--bogus"}, "unknown option '--bogus'"},
        Bad{{"-s"}, "unknown option '-s'"}, Bad{{"seed"}, "unexpected argument 'seed'"},
        Bad{{"--help=now"}, "--help takes no value"},
        Bad{{"--seed", "3", "--sound", "on"}, "--sound must be auto, bell or off, not 'on'"}));

TEST(Options, HelpAndVersionAnswerOnStdoutWithZero) {
  const CommandLine help = parse({"--seed", "3", "--help"});
  ASSERT_TRUE(help.reply);
  EXPECT_EQ(help.reply->status, 0);
  EXPECT_EQ(help.reply->out, usage());
  EXPECT_EQ(help.reply->err, "");

  const CommandLine version = parse({"--version"});
  ASSERT_TRUE(version.reply);
  EXPECT_EQ(version.reply->status, 0);
  EXPECT_EQ(version.reply->out, "blackjack 9.8.7\n");
  EXPECT_EQ(version.reply->err, "");
}

}  // namespace
}  // namespace blackjack::app
