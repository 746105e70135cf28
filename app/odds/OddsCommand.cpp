/*
 * Answers the --odds command line: the options are read into a Request, one of four answers is
 * printed, and failures become an exit status. runOddsCommand drives it, calling readRequest and
 * then answer, which goes on to the help, the chart, a simulation or a single situation. Bad input
 * is thrown as BadUse from whatever depth finds it and is told in runOddsCommand alone. Ctrl-C
 * during a simulation only sets a flag; the progress callback passes it on to the threads, and the
 * program dies of the signal after the results are flushed.
 */
#include "app/odds/OddsCommand.h"

#include <getopt.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/ColourWanted.h"
#include "app/I18n.h"
#include "app/odds/OddsChart.h"
#include "app/odds/ResourceFailure.h"
#include "app/odds/SimulationText.h"
#include "base/VisibleText.h"
#include "odds/Odds.h"
#include "odds/Study.h"
#include "platform/Cores.h"
#include "platform/Signals.h"
#include "simulation/Simulation.h"

namespace blackjack::app {

namespace {

using simulation::Player;
using simulation::SimulationSetup;
using simulation::Tally;

constexpr int badUse = 2;
constexpr int cannotWrite = 1;

// A command line that asks for nothing this command does; the user is pointed to the help.
struct BadUse {
  std::string what;
};

// A simulation that stopped on a fault other than memory or a thread: told on one line with
// status 1 like those, once every thread of it has ended.
struct SimulationFault {
  std::string what;
};

// The most threads a user may ask for: more than any machine has cores, and few enough that
// their stacks fit in the memory of a small one.
constexpr std::uint64_t mostThreads = 1024;

// The ace is 1, and J, Q and K keep ranks of their own, 11 to 13, instead of sharing 10. "10" is
// the one rank of two characters, so it is matched before the single digit test; "1" is refused.
std::optional<odds::Rank> rankOf(std::string_view text) {
  if (text == "A" || text == "a") return 1;
  if (text == "J" || text == "j") return 11;
  if (text == "Q" || text == "q") return 12;
  if (text == "K" || text == "k") return 13;
  if (text == "10") return 10;
  if (text.size() == 1 && text[0] >= '2' && text[0] <= '9') return text[0] - '0';
  return std::nullopt;
}

// "10,A" gives 10 then 1. An empty item is no rank, so "", "A," and "A,,5" are all refused, and a
// returned list holds at least one rank.
std::vector<odds::Rank> ranksOf(const char* option, std::string_view text) {
  std::vector<odds::Rank> ranks;
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::optional<odds::Rank> r = rankOf(item);
    if (!r) {
      throw BadUse{std::string(option) + ": \"" + visibleText(item) + "\" " +
                   tr("is no rank (A, 2..10, J, Q, K)")};
    }
    ranks.push_back(*r);
    if (comma == std::string_view::npos) return ranks;
    text.remove_prefix(comma + 1);
  }
}

// Digits only, no sign and no blank around them: a number a script padded is refused whole
// rather than read by half.
std::uint64_t wholeNumber(const char* option, std::string_view text, std::uint64_t least,
                          std::uint64_t most) {
  std::uint64_t n = 0;
  const char* end = text.data() + text.size();
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  // An overflow leaves n at 0: 18446744073709551616 is all digits, yet with a least of 0 the range
  // test alone would let it through, so the error has to be looked at too.
  const auto [stop, error] = std::from_chars(text.data(), end, n);
  if (!digits || error != std::errc{} || stop != end || n < least || n > most) {
    throw BadUse{std::string(option) + ": \"" + visibleText(text) + "\" " +
                 tr("is no whole number in") + " " + std::to_string(least) + ".." +
                 std::to_string(most)};
  }
  return n;
}

// Zero in simulate and in threads means the option was not given, which holds because readRequest
// accepts neither --simulate 0 nor --threads 0. The seed starts at a fixed 1, so runs without
// --seed share the same seed.
struct Request {
  odds::Situation situation;
  bool haveDealer = false;
  bool tsv = false;
  bool chart = false;
  long simulate = 0;
  long engineRounds = 0;
  int threads = 0;
  std::uint64_t seed = 1;
  bool help = false;
  bool freshPack = false;
  // The first option given of each form of the command, to refuse two forms at once.
  std::string situationOption, chartOption, simulationOption;
};

// The long options start at 1000, above any character, so they cannot be mistaken for the ':' and
// '?' that getopt_long returns for errors. Help is 'h' so that -h and --help reach the same case.
enum OptionId {
  optOdds = 1000,
  optDealer,
  optHand,
  optSeen,
  optSplitHand,
  optSplitDoubled,
  optAt,
  optFormat,
  optChart,
  optSimulate,
  optEngineRounds,
  optThreads,
  optSeed,
  optFreshPack,
  optHelp = 'h',
};

// The options of one form each: a situation's, the chart's and the simulation's; --threads
// and --help go with every form. The member that keeps the first option given of the form.
std::string Request::*formOf(int id) {
  switch (id) {
    case optDealer:
    case optHand:
    case optSeen:
    case optSplitHand:
    case optSplitDoubled:
    case optAt:
    case optFormat:
      return &Request::situationOption;
    case optChart:
      return &Request::chartOption;
    case optSimulate:
    case optEngineRounds:
    case optSeed:
    case optFreshPack:
      return &Request::simulationOption;
    default:
      return nullptr;
  }
}

// Two forms at once: which of their options would win is no choice to make for the user.
void refuseTwoForms(const Request& r) {
  // The message follows the order of this list, not of the command line: --chart --hand A,5 is
  // told as "--hand cannot be used with --chart".
  const std::string* first = nullptr;
  for (const std::string* option : {&r.situationOption, &r.chartOption, &r.simulationOption}) {
    if (option->empty()) continue;
    if (first != nullptr) throw BadUse{*first + " " + tr("cannot be used with") + " " + *option};
    first = option;
  }
}

// Help returns at once, before the checks for stray words and for two forms, so --chart --hand 5
// --help still prints the help. A bad option standing before --help is refused first.
Request readRequest(int argc, char** argv) {
  static const option options[] = {
      {"odds", no_argument, nullptr, optOdds},
      {"dealer", required_argument, nullptr, optDealer},
      {"hand", required_argument, nullptr, optHand},
      {"seen", required_argument, nullptr, optSeen},
      {"split-hand", required_argument, nullptr, optSplitHand},
      {"split-doubled", no_argument, nullptr, optSplitDoubled},
      {"at", required_argument, nullptr, optAt},
      {"format", required_argument, nullptr, optFormat},
      {"chart", no_argument, nullptr, optChart},
      {"simulate", required_argument, nullptr, optSimulate},
      {"engine-rounds", required_argument, nullptr, optEngineRounds},
      {"threads", required_argument, nullptr, optThreads},
      {"seed", required_argument, nullptr, optSeed},
      {"fresh-pack", no_argument, nullptr, optFreshPack},
      {"help", no_argument, nullptr, optHelp},
      {nullptr, 0, nullptr, 0},
  };
  Request r;
  // getopt's own messages are turned off, since the cases below word them. The ':' that opens the
  // short options makes a missing value come back as ':', apart from the '?' of an unknown option.
  opterr = 0;
  optind = 1;
  int id;
  int at = -1;
  while ((id = getopt_long(argc, argv, ":h", options, &at)) != -1) {
    // getopt_long sets `at` for long options only, and formOf gives a member for long options
    // only, so the index is valid here. The name comes from the table: an abbreviated --sim is
    // remembered as --simulate.
    if (std::string Request::*form = formOf(id); form != nullptr && (r.*form).empty()) {
      r.*form = std::string("--") + options[at].name;
    }
    at = -1;
    switch (id) {
      case optOdds:
        break;
      case optDealer: {
        const std::vector<odds::Rank> up = ranksOf("--dealer", optarg);
        // ranksOf takes a list, so the count is checked here: --dealer 5,6 is refused.
        if (up.size() != 1) throw BadUse{std::string("--dealer: ") + tr("one rank")};
        r.situation.dealerUp = up[0];
        r.haveDealer = true;
        break;
      }
      case optHand:
        r.situation.hand = ranksOf("--hand", optarg);
        break;
      // Seen cards add up over repeated options, whereas a second --hand replaces the first:
      // --seen 5,5 given twice adds 4 to gone[5].
      case optSeen:
        for (odds::Rank k : ranksOf("--seen", optarg))
          ++r.situation.gone[k];
        break;
      case optSplitHand:
        r.situation.otherHand = ranksOf("--split-hand", optarg);
        break;
      case optSplitDoubled:
        r.situation.otherHandDoubled = true;
        break;
      case optAt:
        if (std::strcmp(optarg, "insurance") == 0) {
          r.situation.at = odds::Moment::insurance;
        } else if (std::strcmp(optarg, "play") != 0) {
          throw BadUse{std::string("--at: ") + tr("insurance or play")};
        }
        break;
      case optFormat:
        if (std::strcmp(optarg, "tsv") == 0) {
          r.tsv = true;
        } else if (std::strcmp(optarg, "text") != 0) {
          throw BadUse{std::string("--format: ") + tr("tsv or text")};
        }
        break;
      case optChart:
        r.chart = true;
        break;
      case optSimulate:
        // LONG_MAX as the upper bound keeps the cast from changing the number.
        r.simulate = static_cast<long>(wholeNumber("--simulate", optarg, 1, LONG_MAX));
        break;
      case optEngineRounds:
        r.engineRounds = static_cast<long>(wholeNumber("--engine-rounds", optarg, 0, LONG_MAX));
        break;
      case optThreads:
        r.threads = static_cast<int>(wholeNumber("--threads", optarg, 1, mostThreads));
        break;
      case optSeed:
        r.seed = wholeNumber("--seed", optarg, 0, UINT64_MAX);
        break;
      case optFreshPack:
        r.freshPack = true;
        break;
      case optHelp:
        r.help = true;
        return r;
      case ':':
        // A value can only be missing when its option is the last word, which getopt has already
        // stepped past; hence optind - 1.
        throw BadUse{visibleText(argv[optind - 1]) + " " + tr("needs a value")};
      default:
        throw BadUse{visibleText(argv[optind - 1]) + ": " + tr("no such option with --odds")};
    }
  }
  // getopt_long moves words that are no options to the end, so whatever is left from optind on is
  // stray, wherever it stood.
  if (optind < argc) throw BadUse{visibleText(argv[optind]) + ": " + tr("unexpected argument")};
  refuseTwoForms(r);
  // After a split: one card on the other hand means the first hand is played; more, the
  // second, the first one finished.
  if (!r.situation.otherHand.empty())
    r.situation.splitSecondHand = r.situation.otherHand.size() > 1;
  return r;
}

// A number from --threads is already within range; the count of cores is not, so it is held
// between 1 and mostThreads.
int threadsFor(const Request& r) {
  if (r.threads > 0) return r.threads;
  return std::clamp(platform::usableCores(), 1, static_cast<int>(mostThreads));
}

// Missing cards are a BadUse, which points the user to the help. Cards that cannot occur are told
// here with their reason, and return the same status 2 without the pointer.
int showSituation(const Request& r) {
  const odds::Situation& s = r.situation;
  if (!r.haveDealer || s.hand.empty()) {
    throw BadUse{tr("give --dealer and --hand, or --chart, or --simulate N")};
  }
  if (const std::optional<std::string> problem = odds::problem(s)) {
    std::fprintf(stderr, "blackjack: %s %s\n", tr("impossible situation:"), tr(problem->c_str()));
    return badUse;
  }
  const odds::Answer answer =
      odds::evaluate(s, odds::Method{.reshuffle = true, .threads = threadsFor(r)});
  // The tsv lines are for scripts: name, tab and value, with no plus sign, no mark on the best
  // choice and no closing note. A value of 0.25 prints as 0.250000 there and as +0.250000 in the
  // text form.
  for (const odds::ChoiceValue& c : answer.choices) {
    if (r.tsv) {
      std::printf("%s\t%.6f\n", odds::choiceName(c.choice), c.value);
    } else {
      std::printf("%-15s %+.6f%s\n", odds::choiceName(c.choice), c.value,
                  c.choice == answer.best ? (std::string("   <- ") + tr("best")).c_str() : "");
    }
  }
  if (!r.tsv) std::printf("%s\n", tr("(expected change of the balance, in bets)"));
  return 0;
}

// The line that tells a fault: what a standard exception says of itself, after the command's
// own words.
std::string faultText(const std::exception_ptr& thrown) {
  std::string text = tr("the simulation stopped on an unexpected fault");
  try {
    std::rethrow_exception(thrown);
  } catch (const std::exception& e) {
    text += std::string(": ") + visibleText(e.what());
  } catch (...) {
  }
  return text;
}

// A signal handler may safely write this type. The handler does nothing else: the watch in
// runRounds reads the flag during the rounds, and runOddsCommand reads it at the end.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void onInterrupt(int) {
  interrupted = 1;
}

// Runs the rounds on `threads` streams of the source while the main thread shows progress on
// a terminal's stderr and watches for Ctrl-C.
Tally runRounds(const char* label, long rounds, int threads, SimulationSetup setup,
                std::atomic<bool>& stop, double& seconds) {
  setup.rounds = rounds;
  const bool bar = isatty(STDERR_FILENO);
  bool shown = false;
  const auto start = std::chrono::steady_clock::now();
  const auto watch = [&](long played) {
    // Ahead of the early return, so that Ctrl-C also works when stderr is no terminal and during
    // the first second, when no bar is drawn.
    if (interrupted) stop = true;
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bar || elapsed <= 1) return;
    // With 250 of 1000 rounds played, 7.5 is cut to 7: seven '#', 23 dots and 25%. `played` must
    // not pass `rounds`, or 30 - filled would turn negative and become a huge length.
    const int filled = static_cast<int>(30.0 * double(played) / double(rounds));
    std::fprintf(stderr, "\r%-8s [%s%s] %3d%% ", label,
                 std::string(std::size_t(filled), '#').c_str(),
                 std::string(std::size_t(30 - filled), '.').c_str(),
                 static_cast<int>(100.0 * double(played) / double(rounds)));
    shown = true;
  };
  Tally all;
  try {
    all = simulateOnThreads(setup, threads, stop, watch);
  } catch (...) {
    // The bar is wiped first, so that the message does not land on the same line. Memory and
    // thread failures go on with their own type, because runOddsCommand sorts them by it; the rest
    // becomes a SimulationFault.
    if (shown) std::fprintf(stderr, "\r\x1b[K");
    if (resourceFailure(std::current_exception()) != nullptr) throw;
    throw SimulationFault{faultText(std::current_exception())};
  }
  if (shown) std::fprintf(stderr, "\r\x1b[K");
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return all;
}

int simulateRounds(const Request& r) {
  const int threads = threadsFor(r);
  // Set before the study, so a Ctrl-C during it is only noted and takes effect once runRounds
  // first calls its watch. Without the handler the program would end there with nothing printed.
  std::signal(SIGINT, onInterrupt);
  const odds::Study study = odds::studyPack(odds::RankCounts{}, threads);
  std::atomic<bool> stop{false};

  SimulationSetup setup;
  setup.seed = r.seed;
  setup.freshPack = r.freshPack;
  // Points into `study`, which must therefore outlive both runs.
  setup.chart = &study.chart;
  std::fputs(setupText(r.simulate, r.freshPack).c_str(), stdout);

  double seconds = 0;
  setup.player = Player::chart;
  // runRounds gets a copy of setup, so its round count does not carry over to the engine's run.
  // `stop` is shared: once Ctrl-C has set it, the engine's run is skipped. `seconds` is written
  // anew by each run before tallyText reads it.
  const Tally byChart = runRounds("chart", r.simulate, threads, setup, stop, seconds);
  std::fputs(tallyText(tr("Played by the chart:"), byChart, seconds, threads).c_str(), stdout);
  // The study starts from a pack with no card gone, so its exact return is set beside the tally
  // only with --fresh-pack.
  if (r.freshPack) {
    std::printf("  %s %+.6f\n", tr("exact return of the chart from a full pack:"),
                study.chartReturn);
  }

  if (r.engineRounds > 0 && !stop) {
    setup.player = Player::engine;
    const Tally byEngine = runRounds("engine", r.engineRounds, threads, setup, stop, seconds);
    std::fputs(
        tallyText(tr("Played by the engine's best choice:"), byEngine, seconds, threads).c_str(),
        stdout);
    if (r.freshPack) {
      std::printf("  %s %+.6f\n", tr("exact return of the best play from a full pack:"),
                  study.bestReturn);
    }
  }
  // The status is still 0 here; runOddsCommand turns the interruption into the end by signal.
  if (stop) std::printf("%s\n", tr("(stopped early by Ctrl-C)"));
  return 0;
}

// refuseTwoForms has left one form at most. --seed 5 alone leaves simulate at 0, so it falls
// through to showSituation, which refuses it for want of --dealer and --hand.
int answer(const Request& r) {
  if (r.help) {
    std::fputs(oddsHelpText().c_str(), stdout);
    return 0;
  }
  if (r.chart) {
    const odds::Study study = odds::studyPack(odds::RankCounts{}, threadsFor(r));
    std::fputs(chartText(study, colourWanted()).c_str(), stdout);
    return 0;
  }
  if (r.simulate > 0) return simulateRounds(r);
  return showSituation(r);
}

}  // namespace

// The limit of 1024 threads and the exit statuses are written out in the text, so a change to
// mostThreads or to a status has to be made here as well.
std::string oddsHelpText() {
  std::string out =
      tr("Usage: blackjack --odds --dealer R --hand R,R[,R...] [--seen R,R,...]\n"
         "                        [--split-hand R[,R...]] [--split-doubled]\n"
         "                        [--at play|insurance] [--format text|tsv] [--threads T]\n"
         "  or:  blackjack --odds --chart [--threads T]\n"
         "  or:  blackjack --odds --simulate N [--threads T] [--seed S] [--fresh-pack]\n"
         "                        [--engine-rounds M]\n"
         "The exact expected result of each choice of this game, in units of the bet, from\n"
         "the cards seen; the chart of best choices from a full pack; or a simulation.\n"
         "\n"
         "Ranks are A, 2..10, J, Q, K. --seen lists the cards gone in earlier rounds;\n"
         "--split-hand the other hand's cards after a split (one card: the first hand is\n"
         "played). --at insurance gives the two values of the insurance question.\n"
         "--threads works on T threads, 1 to 1024 (by default one per core).\n"
         "--simulate plays N rounds by the chart, then M rounds by the engine's best\n"
         "choice (by default none: the engine takes a long while over each round).\n"
         "\n"
         "Exit status: 0; 1 when memory, a thread or the standard output fails; 2 for a\n"
         "bad option or a situation the game cannot reach; 130 after Ctrl-C, which ends\n"
         "a simulation once the rounds played are printed.\n");
  return out;
}

// The failure texts and the terminate handler are set up first, before any option is read or
// thread started. BadUse and SimulationFault do not derive from std::exception, so each needs its
// own handler. An exception that is neither of these nor a resource failure leaves this function.
int runOddsCommand(int argc, char** argv) {
  endOnResourceFailure();
  int status = 0;
  try {
    status = answer(readRequest(argc, argv));
  } catch (const BadUse& bad) {
    std::fprintf(stderr, "blackjack: %s\n%s\n", bad.what.c_str(),
                 tr("Try 'blackjack --odds --help' for more information."));
    return badUse;
  } catch (const SimulationFault& fault) {
    tellResourceFailure(fault.what.c_str());
    return resourceFailed;
  } catch (const std::exception&) {
    const char* why = resourceFailure(std::current_exception());
    if (why == nullptr) throw;
    tellResourceFailure(why);
    return resourceFailed;
  }
  // Output is buffered, so a full disk may show only at the flush, while ferror remembers an
  // earlier failed write. This has to precede the end by signal, which would drop what is still
  // buffered; a failed write returns 1 even after Ctrl-C.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "blackjack: %s\n", tr("standard output cannot be written"));
    return cannotWrite;
  }
  if (interrupted) {
    // What was played is printed; now the end Ctrl-C asked for, by the signal itself, so that
    // a shell's loop of simulations stops here as the game's loop does.
    platform::endBySignal(SIGINT);
  }
  return status;
}

}  // namespace blackjack::app
