#include "app/Options.h"

#include <charconv>
#include <cstdint>

namespace blackjack::app {

namespace {

// A longer pause would overflow the game's clock arithmetic; a day is already no game.
constexpr std::int64_t longestPauseMs = 24LL * 60 * 60 * 1000;

template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

struct Problem {
  std::string what;
};

// Reads one option, with its value from `--name=value` or from the next argument.
class Reader {
 public:
  explicit Reader(std::span<const std::string_view> args) : args_(args) {}

  bool done() const { return next_ >= args_.size(); }

  // The option's name; its value, if written `--name=value`, is kept for value().
  std::string_view name() {
    std::string_view arg = args_[next_++];
    hasInlineValue_ = false;
    if (arg.starts_with("--")) {
      if (const auto equals = arg.find('='); equals != std::string_view::npos) {
        hasInlineValue_ = true;
        inlineValue_ = arg.substr(equals + 1);
        arg = arg.substr(0, equals);
      }
    }
    return arg;
  }

  std::string_view value(std::string_view option) {
    if (hasInlineValue_) return inlineValue_;
    if (done()) throw Problem{std::string(option) + " needs a value"};
    return args_[next_++];
  }

  void noValue(std::string_view option) const {
    if (hasInlineValue_) throw Problem{std::string(option) + " takes no value"};
  }

 private:
  std::span<const std::string_view> args_;
  std::size_t next_ = 0;
  bool hasInlineValue_ = false;
  std::string_view inlineValue_;
};

std::string quoted(std::string_view text) {
  return "'" + std::string(text) + "'";
}

SoundChoice soundChoice(std::string_view text) {
  if (text == "auto") return SoundChoice::automatic;
  if (text == "bell") return SoundChoice::bell;
  if (text == "off") return SoundChoice::off;
  throw Problem{"--sound must be auto, bell or off, not " + quoted(text)};
}

}  // namespace

std::string usage() {
  return "usage: blackjack [--seed N] [--pause-ms N] [--sound auto|bell|off] [--coach] [--stats]\n"
         "                 [--help] [--version]\n"
         "  --seed N       deal from the whole number N instead of the clock's seconds\n"
         "  --pause-ms N   the pause that keeps a message on the table, in milliseconds\n"
         "                 (default 1200; 0 allowed)\n"
         "  --sound auto   tones on the audio device where one opens, else the terminal bell\n"
         "  --sound bell   the terminal bell for the beep, no tones, no audio device\n"
         "  --sound off    no sound at all (F10 still turns the tones on and off)\n"
         "  --coach        beside the table (or below it), the expected result of each choice\n"
         "                 at every question, the best one marked\n"
         "  --stats        once the game ends, the session's figures below the table\n"
         "  --help         show this text\n"
         "  --version      show the version\n";
}

CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view version) {
  CommandLine line;
  Reader reader(args);
  try {
    while (!reader.done()) {
      const std::string_view option = reader.name();
      if (option == "--help") {
        reader.noValue(option);
        line.reply = Reply{0, usage(), {}};
        return line;
      }
      if (option == "--version") {
        reader.noValue(option);
        line.reply = Reply{0, "blackjack " + std::string(version) + "\n", {}};
        return line;
      }
      if (option == "--seed") {
        const std::string_view text = reader.value(option);
        const auto seed = wholeNumber<std::int64_t>(text);
        if (!seed) throw Problem{"--seed needs a whole number, not " + quoted(text)};
        line.options.game.seed = *seed;
      } else if (option == "--pause-ms") {
        const std::string_view text = reader.value(option);
        const auto ms = wholeNumber<std::int64_t>(text);
        if (!ms || *ms < 0) {
          throw Problem{"--pause-ms needs a whole number of milliseconds, not " + quoted(text)};
        }
        if (*ms > longestPauseMs) {
          throw Problem{"--pause-ms " + std::string(text) + " is longer than a day"};
        }
        line.options.game.pauseLength = Micros{*ms * 1000};
      } else if (option == "--coach" || option == "--stats") {
        reader.noValue(option);
        (option == "--coach" ? line.options.coach : line.options.stats) = true;
      } else if (option == "--sound") {
        line.options.sound = soundChoice(reader.value(option));
      } else if (option.starts_with("-")) {
        throw Problem{"unknown option " + quoted(option)};
      } else {
        throw Problem{"unexpected argument " + quoted(option)};
      }
    }
  } catch (const Problem& problem) {
    line.reply = Reply{2, {}, "blackjack: " + problem.what + "\n" + usage()};
  }
  return line;
}

}  // namespace blackjack::app
