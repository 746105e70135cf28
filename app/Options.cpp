#include "app/Options.h"

#include <getopt.h>

#include <charconv>
#include <cstdint>
#include <vector>

#include "app/CommandTexts.h"
#include "app/I18n.h"
#include "base/VisibleText.h"

namespace blackjack::app {

namespace {

// A longer pause would overflow the game's clock arithmetic; a day is already no game.
constexpr std::int64_t longestPauseMs = 24LL * 60 * 60 * 1000;

// A usage error: the one line that says what is wrong.
struct Problem {
  std::string what;
};

template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
  Number value{};
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc{} || stop != end) return std::nullopt;
  return value;
}

void takeSeed(std::string_view text, CommandLine& line) {
  const auto seed = wholeNumber<std::int64_t>(text);
  if (!seed)
    throw Problem{filled(tr("--seed needs a whole number, not '%s'"), {visibleText(text)})};
  line.options.game.seed = *seed;
}

void takePause(std::string_view text, CommandLine& line) {
  const auto ms = wholeNumber<std::int64_t>(text);
  if (!ms || *ms < 0) {
    throw Problem{filled(tr("--pause-ms needs a whole number of milliseconds, not '%s'"),
                         {visibleText(text)})};
  }
  if (*ms > longestPauseMs) {
    throw Problem{filled(tr("--pause-ms %s is longer than a day"), {visibleText(text)})};
  }
  line.options.game.pauseLength = Micros{*ms * 1000};
}

void takeSound(std::string_view text, CommandLine& line) {
  if (text == "auto") {
    line.options.sound = SoundChoice::automatic;
  } else if (text == "bell") {
    line.options.sound = SoundChoice::bell;
  } else if (text == "off") {
    line.options.sound = SoundChoice::off;
  } else {
    throw Problem{filled(tr("--sound must be auto, bell or off, not '%s'"), {visibleText(text)})};
  }
}

void takeFormat(std::string_view text, CommandLine& line) {
  if (text != "table" && text != "tsv")
    throw Problem{filled(tr("--format must be table or tsv, not '%s'"), {visibleText(text)})};
  line.options.historyTsv = text == "tsv";
}

using Take = void (*)(std::string_view value, CommandLine& line, std::string_view version);

struct OptionEntry {
  OptionHelp help;
  Take take;
};

// One entry per option, in the order --help lists them. An option that sets the reply ends
// the reading: the program prints it instead of playing. Made anew for each reading, so that
// its texts are those of the catalogue the caller has chosen.
std::vector<OptionEntry> optionTable() {
  return {
      {{"seed", 0, "N", tr("deal from the whole number N, not the clock's seconds")},
       [](std::string_view value, CommandLine& line, std::string_view) { takeSeed(value, line); }},
      {{"pause-ms", 0, "N",
        tr("how long a message stays on the table, in milliseconds\n(default 1200; 0 allowed)")},
       [](std::string_view value, CommandLine& line, std::string_view) { takePause(value, line); }},
      {{"sound", 0, "auto|bell|off",
        tr("auto (default): tones on the audio device, else the\n"
           "terminal bell for the beep; bell: the terminal bell only;\n"
           "off: no sound")},
       [](std::string_view value, CommandLine& line, std::string_view) { takeSound(value, line); }},
      {{"coach", 0, nullptr,
        tr("at every question, the expected result of each choice\n"
           "beside the table (or below it), the best one marked")},
       [](std::string_view, CommandLine& line, std::string_view) { line.options.coach = true; }},
      {{"stats", 0, nullptr, tr("once the game ends, the session's figures below the table")},
       [](std::string_view, CommandLine& line, std::string_view) { line.options.stats = true; }},
      {{"no-resize", 0, nullptr, tr("never ask a terminal smaller than 80 x 25 to grow")},
       [](std::string_view, CommandLine& line, std::string_view) {
         line.options.askToGrow = false;
       }},
      {{"continue", 0, nullptr, tr("start from the balance the last session kept ended with")},
       [](std::string_view, CommandLine& line, std::string_view) {
         line.options.continueSession = true;
       }},
      {{"no-history", 0, nullptr, tr("keep nothing of this session in the history")},
       [](std::string_view, CommandLine& line, std::string_view) {
         line.options.keepHistory = false;
       }},
      {{"history", 0, nullptr,
        tr("show the sessions kept, as a table and a chart of the\n"
           "balance, then exit")},
       [](std::string_view, CommandLine& line, std::string_view) {
         line.options.showHistory = true;
       }},
      {{"format", 0, "table|tsv", tr("with --history: tsv prints the history's raw lines")},
       [](std::string_view value, CommandLine& line, std::string_view) {
         takeFormat(value, line);
       }},
      {{"rules", 0, nullptr, tr("show the rules and the keys, then exit")},
       [](std::string_view, CommandLine& line, std::string_view) {
         line.reply = Reply{0, rulesText(), {}, true};
       }},
      {{"help", 'h', nullptr, tr("show this help, then exit")},
       [](std::string_view, CommandLine& line, std::string_view) {
         std::vector<OptionHelp> helps;
         for (const OptionEntry& entry : optionTable())
           helps.push_back(entry.help);
         line.reply = Reply{0, helpText(helps), {}};
       }},
      {{"version", 'V', nullptr, tr("show the version, then exit")},
       [](std::string_view, CommandLine& line, std::string_view version) {
         line.reply = Reply{0, versionText(version), {}};
       }},
  };
}

// getopt_long's code for the option at `index`: its letter, or a number above every letter.
int codeOf(const OptionHelp& option, std::size_t index) {
  return option.letter != 0 ? option.letter : 256 + static_cast<int>(index);
}

class Reading {
 public:
  explicit Reading(std::span<const std::string_view> args) : table_(optionTable()) {
    words_.emplace_back("blackjack");
    words_.insert(words_.end(), args.begin(), args.end());
    for (std::string& word : words_)
      argv_.push_back(word.data());
    argv_.push_back(nullptr);
    for (std::size_t i = 0; i < table_.size(); ++i) {
      const OptionHelp& option = table_[i].help;
      longOptions_.push_back({option.name,
                              option.value != nullptr ? required_argument : no_argument, nullptr,
                              codeOf(option, i)});
      if (option.letter != 0) letters_ += option.letter;
    }
    longOptions_.push_back({nullptr, 0, nullptr, 0});
  }

  // Reads every option into `line`, up to the first that sets the reply; throws Problem.
  void into(CommandLine& line, std::string_view version) {
    // 0 starts getopt afresh (glibc), whatever an earlier reading left; the leading ':' tells
    // a missing value from an unknown option, and opterr = 0 leaves every message to us.
    optind = 0;
    opterr = 0;
    const int argc = static_cast<int>(words_.size());
    const std::string shortOptions = ":" + letters_;
    for (;;) {
      const int code =
          getopt_long(argc, argv_.data(), shortOptions.c_str(), longOptions_.data(), nullptr);
      if (code == -1) break;
      if (code == ':') throw missingValue();
      if (code == '?') throw badOption();
      entryWithCode(code)->take(optarg != nullptr ? optarg : "", line, version);
      if (line.reply) return;
    }
    if (optind < argc) {
      throw Problem{filled(tr("unexpected argument '%s'"), {visibleText(argv_[optind])})};
    }
  }

 private:
  const OptionEntry* entryWithCode(int code) const {
    for (std::size_t i = 0; i < table_.size(); ++i) {
      if (codeOf(table_[i].help, i) == code) return &table_[i];
    }
    return nullptr;
  }

  // Only long options take a value.
  Problem missingValue() const {
    const OptionEntry* entry = entryWithCode(optopt);
    return Problem{filled(tr("option '--%s' requires an argument"),
                          {entry != nullptr ? entry->help.name : "?"})};
  }

  Problem badOption() const {
    const std::string_view arg = argv_[optind - 1];
    if (optopt == 0) return unknownLongOption(arg);
    if (const OptionEntry* entry = entryWithCode(optopt); entry && arg.starts_with("--")) {
      return Problem{filled(tr("option '--%s' doesn't allow an argument"), {entry->help.name})};
    }
    return Problem{filled(tr("invalid option -- '%s'"),
                          {visibleText(std::string(1, static_cast<char>(optopt)))})};
  }

  // An unknown long option, or an abbreviation of more than one: getopt_long, kept quiet, does
  // not say which, so the word is looked at again. Every word of the user's that a message
  // repeats is shown with its control characters escaped: "--\e]0;x\a" would otherwise set the
  // window's title.
  Problem unknownLongOption(std::string_view arg) const {
    const std::string_view written = arg.substr(0, arg.find('='));
    const std::string_view name = written.substr(2);
    std::string candidates;
    for (const OptionEntry& entry : table_) {
      if (std::string_view(entry.help.name).starts_with(name))
        candidates += " '--" + std::string(entry.help.name) + "'";
    }
    const std::string shown = visibleText(written);
    if (candidates.empty()) return Problem{filled(tr("unrecognized option '%s'"), {shown})};
    return Problem{filled(tr("option '%s' is ambiguous; possibilities:%s"), {shown, candidates})};
  }

  std::vector<OptionEntry> table_;
  std::vector<std::string> words_;
  std::vector<char*> argv_;
  std::vector<option> longOptions_;
  std::string letters_;
};

}  // namespace

CommandLine parseCommandLine(std::span<const std::string_view> args, std::string_view version) {
  CommandLine line;
  try {
    Reading(args).into(line, version);
  } catch (const Problem& problem) {
    line.reply = Reply{2,
                       {},
                       "blackjack: " + problem.what + "\n" +
                           tr("Try 'blackjack --help' for more information.") + "\n"};
  }
  return line;
}

}  // namespace blackjack::app
