/*
 * Answers questions about the odds without opening the table. The arguments are read into one
 * Request, which leads to the help, the chart, a simulation or the values of one situation. A bad
 * argument is thrown as BadUse from wherever it is noticed and becomes a line on stderr and an
 * exit status in runOddsCommand. A simulation first studies the full pack, then plays rounds on
 * several threads by the chart and after that by the engine. One stop flag covers both runs, so
 * Ctrl-C in the first also skips the second.
 */
#include "app/OddsCommand.h"

#include <getopt.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/I18n.h"
#include "app/OddsChart.h"
#include "app/Simulation.h"
#include "odds/Odds.h"
#include "odds/Study.h"

namespace blackjack::app {

namespace {

// The exit status for a bad option and for an impossible situation alike, as the help promises.
constexpr int badUse = 2;

// Carries a message already translated and without the "blackjack: " prefix, which the catch in
// runOddsCommand adds.
struct BadUse {
  std::string what;
};

// Ranks run from 1 for the ace to 13 for the king. "10" is the one number of two characters; "1",
// "11" and an empty text give nullopt.
std::optional<odds::Rank> rankOf(std::string_view text) {
  if (text == "A" || text == "a") return 1;
  if (text == "J" || text == "j") return 11;
  if (text == "Q" || text == "q") return 12;
  if (text == "K" || text == "k") return 13;
  if (text == "10") return 10;
  if (text.size() == 1 && text[0] >= '2' && text[0] <= '9') return text[0] - '0';
  return std::nullopt;
}

// Reads "A,10,K" as 1, 10, 13. An empty item is no rank, so "", "A," and "A,,5" are all refused
// and the list returned has at least one rank.
std::vector<odds::Rank> ranksOf(const char* option, std::string_view text) {
  std::vector<odds::Rank> ranks;
  while (true) {
    const std::size_t comma = text.find(',');
    // Without a comma the length is npos, and the item is all that remains.
    const std::string_view item = text.substr(0, comma);
    const std::optional<odds::Rank> r = rankOf(item);
    if (!r) {
      throw BadUse{std::string(option) + ": \"" + std::string(item) + "\" " +
                   tr("is no rank (A, 2..10, J, Q, K)")};
    }
    ranks.push_back(*r);
    if (comma == std::string_view::npos) return ranks;
    text.remove_prefix(comma + 1);
  }
}

// Accepts the text only if strtol uses all of it: "12x" leaves a rest, "x" has no digits, and a
// number too large for long sets errno. `least` is the smallest value allowed, so 0 is refused for
// --simulate but taken for --seed.
long wholeNumber(const char* option, const char* text, long least) {
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it on success, so an older error would make a
  // good number look bad.
  errno = 0;
  const long n = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || n < least) {
    throw BadUse{std::string(option) + ": \"" + text + "\" " + tr("is no whole number") +
                 " >= " + std::to_string(least)};
  }
  return n;
}

// The defaults double as marks for options not given, so the code that acts on them can tell
// "absent" from a value typed by the user.
struct Request {
  odds::Situation situation;
  bool haveDealer = false;
  bool tsv = false;
  bool chart = false;
  // 0 means no simulation was asked for; the option itself accepts nothing below 1.
  long simulate = 0;
  // -1 means not given, and the engine then plays as many rounds as the chart. A typed 0 is
  // different: it leaves the engine's run out.
  long engineRounds = -1;
  // 0 leaves the number to threadsFor.
  int threads = 0;
  std::uint64_t seed = 1;
  bool help = false;
  bool freshPack = false;
};

// The ids start above any character, so they cannot clash with the ':' and '?' that getopt_long
// returns for errors. Help takes the letter's own value so that -h and --help reach the same case.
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

// Works through the arguments in order and throws at the first bad one. Help returns at once, so
// whatever follows it is not checked, while a mistake before it is still reported. A new option
// needs an id, a row in this table and a case below.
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
  // Keeps getopt_long from printing messages of its own. Together with the ':' that opens the
  // short options, which tells a missing value from an unknown option, it leaves the wording to
  // the cases below.
  opterr = 0;
  // getopt_long keeps its place in a global, so this makes the scan begin at the first argument
  // even if the arguments were scanned before.
  optind = 1;
  int id;
  while ((id = getopt_long(argc, argv, ":h", options, nullptr)) != -1) {
    switch (id) {
      // Already did its work in choosing this command; it is listed only so that it is not refused
      // as unknown.
      case optOdds:
        break;
      case optDealer: {
        // The list reader serves here too, so a bad rank gets the same message; a list such as
        // "A,5" is then refused for its length.
        const std::vector<odds::Rank> up = ranksOf("--dealer", optarg);
        if (up.size() != 1) throw BadUse{std::string("--dealer: ") + tr("one rank")};
        r.situation.dealerUp = up[0];
        r.haveDealer = true;
        break;
      }
      case optHand:
        r.situation.hand = ranksOf("--hand", optarg);
        break;
      case optSeen:
        // Adds to the counts instead of replacing them: "A,A,5" adds 2 to gone[1] and 1 to
        // gone[5], and a second --seen adds to the first.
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
        r.simulate = wholeNumber("--simulate", optarg, 1);
        break;
      case optEngineRounds:
        r.engineRounds = wholeNumber("--engine-rounds", optarg, 0);
        break;
      case optThreads:
        r.threads = static_cast<int>(wholeNumber("--threads", optarg, 1));
        break;
      case optSeed:
        r.seed = static_cast<std::uint64_t>(wholeNumber("--seed", optarg, 0));
        break;
      case optFreshPack:
        r.freshPack = true;
        break;
      case optHelp:
        r.help = true;
        return r;
      case ':':
        // optind has already moved past the option that lacks its value, so the option is one
        // place back.
        throw BadUse{std::string(argv[optind - 1]) + " " + tr("needs a value")};
      default:
        throw BadUse{std::string(argv[optind - 1]) + ": " + tr("no such option with --odds")};
    }
  }
  // getopt_long gathers the words that are no options at the end, so anything left from optind on
  // is a stray word.
  if (optind < argc) throw BadUse{std::string(argv[optind]) + ": " + tr("unexpected argument")};
  // After a split: one card on the other hand means the first hand is played; more, the
  // second, the first one finished.
  if (!r.situation.otherHand.empty())
    r.situation.splitSecondHand = r.situation.otherHand.size() > 1;
  return r;
}

// hardware_concurrency may answer 0 when the number is unknown. At least one thread is needed,
// since runRounds divides the rounds by this count.
int threadsFor(const Request& r) {
  if (r.threads > 0) return r.threads;
  return std::max(1u, std::thread::hardware_concurrency());
}

// Missing options are thrown as BadUse, while an impossible situation is reported here with the
// same status. evaluate is reached only once odds::problem has found nothing to object to.
int showSituation(const Request& r) {
  const odds::Situation& s = r.situation;
  if (!r.haveDealer || s.hand.empty()) {
    throw BadUse{tr("give --dealer and --hand, or --chart, or --simulate N")};
  }
  if (const std::optional<std::string> problem = odds::problem(s)) {
    // The problem's text arrives in English and is looked up here at run time, so the catalogue
    // needs an entry with exactly the same words.
    std::fprintf(stderr, "blackjack: %s %s\n", tr("impossible situation:"), tr(problem->c_str()));
    return badUse;
  }
  const odds::Answer answer = odds::evaluate(s);
  for (const odds::ChoiceValue& c : answer.choices) {
    if (r.tsv) {
      // The form for scripts: name, tab and value, without the mark for the best choice or the
      // closing note.
      std::printf("%s\t%.6f\n", odds::choiceName(c.choice), c.value);
    } else {
      // The string built for the mark lives until the printf call is over, so its c_str() stays
      // valid while it is printed.
      std::printf("%-15s %+.6f%s\n", odds::choiceName(c.choice), c.value,
                  c.choice == answer.best ? (std::string("   <- ") + tr("best")).c_str() : "");
    }
  }
  if (!r.tsv) std::printf("%s\n", tr("(expected change of the balance, in bets)"));
  return 0;
}

// Only an empty NO_COLOR counts as unset; NO_COLOR=0 still turns the colours off.
bool colourWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return isatty(STDOUT_FILENO) && !(noColour && *noColour);
}

// Of a type a signal handler may write. It is not cleared again, so one Ctrl-C holds for the rest
// of the command.
volatile std::sig_atomic_t interrupted = 0;

// Does nothing but set the flag, since little else is allowed in a handler; the waiting loop of
// runRounds passes it on to the workers as `stop`.
extern "C" void onInterrupt(int) {
  interrupted = 1;
}

// Runs the rounds on `threads` streams of the source while the main thread shows progress on
// a terminal's stderr and watches for Ctrl-C.
Tally runRounds(const char* label, long rounds, int threads, const SimulationSetup& base,
                std::atomic<bool>& stop, double& seconds) {
  std::atomic<long> done{0};
  // Given its full size before the first worker starts and not resized after, so each worker can
  // write its own slot without a lock.
  std::vector<Tally> tallies(static_cast<std::size_t>(threads));
  std::vector<std::thread> workers;
  const auto start = std::chrono::steady_clock::now();
  for (int t = 0; t < threads; ++t) {
    SimulationSetup setup = base;
    // The first streams take the remainder: 10 rounds on 4 threads make 3, 3, 2 and 2. With fewer
    // rounds than threads the last streams get 0.
    setup.rounds = rounds / threads + (t < rounds % threads ? 1 : 0);
    // Stream 0 keeps the user's seed and each later one is shifted by a further multiple, wrapping
    // around in unsigned arithmetic. Another number of threads therefore shares the rounds out
    // over other seeds.
    setup.seed = base.seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(t);
    // setup and t are copied because they change or vanish with the loop's next step; what is
    // captured by reference outlives the workers, which are joined below.
    workers.emplace_back([setup, &done, &stop, &tallies, t] {
      tallies[static_cast<std::size_t>(t)] = simulate(setup, done, stop);
    });
  }
  const bool bar = isatty(STDERR_FILENO);
  bool shown = false;
  for (;;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (interrupted) stop = true;
    // The cap keeps the bar within its 30 cells; above that, 30 - filled would go negative and
    // turn into a huge string length.
    const long now = std::min(done.load(), rounds);
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run of a second or less shows no bar at all.
    if (bar && elapsed > 1) {
      // The fraction is cut off: 25 rounds of 100 give 7.5, so 7 marks and 23 dots.
      const int filled = static_cast<int>(30.0 * double(now) / double(rounds));
      std::fprintf(stderr, "\r%-8s [%s%s] %3d%% ", label,
                   std::string(std::size_t(filled), '#').c_str(),
                   std::string(std::size_t(30 - filled), '.').c_str(),
                   static_cast<int>(100.0 * double(now) / double(rounds)));
      shown = true;
    }
    if (now >= rounds || stop) break;
  }
  // The joins must come before the tallies are read, and before the counter and the vector the
  // workers refer to go out of scope. After Ctrl-C they wait for each worker to return.
  for (std::thread& w : workers)
    w.join();
  // Goes back to the start of the line and erases it, only if a bar was drawn, so a redirected
  // stderr gets no escape codes.
  if (shown) std::fprintf(stderr, "\r\x1b[K");
  seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Added in the order of the streams, not of their finishing, so the rounding of the sums does
  // not depend on which thread was quickest.
  Tally all;
  for (const Tally& t : tallies)
    all.add(t);
  return all;
}

void printTally(const char* title, const Tally& t, double seconds, int threads) {
  std::printf("%s\n", title);
  // Ctrl-C may come before any round is counted, and everything below divides by the number of
  // rounds.
  if (t.rounds == 0) {
    std::printf("  %s\n", tr("no round played"));
    return;
  }
  const double n = double(t.rounds);
  const double mean = t.sum / n;
  // The sample deviation from running sums. For results 1, -1, 1.5 and -1 the sum is 0.5 and the
  // squares 5.25: (5.25 - 4 * 0.125 * 0.125) / 3 is about 1.729, and its root 1.315. Rounding can
  // push the difference just below 0, hence the max; a single round would divide by 0, hence the
  // test.
  const double sd =
      t.rounds > 1 ? std::sqrt(std::max(0.0, (t.squares - n * mean * mean) / (n - 1))) : 0;
  // Half the width of the usual 95% interval, 1.96 standard errors: in the example above 1.96 *
  // 1.315 / 2, about 1.29. Four times the rounds halve it.
  const double half = 1.96 * sd / std::sqrt(n);
  std::printf("  %s %+.6f +- %.6f (95%%: %+.6f .. %+.6f)\n", tr("mean per round"), mean, half,
              mean - half, mean + half);
  std::printf("  %s %.2f%%  %s %.2f%%  %s %.2f%%  %s %.2f%%  %s %.2f%%  %s %.2f%%\n", tr("wins"),
              100 * t.wins / n, tr("losses"), 100 * t.losses / n, tr("ties"), 100 * t.ties / n,
              tr("naturals"), 100 * t.naturals / n, tr("five-card wins"), 100 * t.fives / n,
              tr("rounds with a bust"), 100 * t.busts / n);
  std::printf("  %ld %s, %.0f %s (%d %s)\n", t.rounds, tr("rounds"), n / seconds,
              tr("rounds per second"), threads, tr("threads"));
}

// Both runs start from the same setup and seed and differ in the player and, if asked, the number
// of rounds.
int simulateRounds(const Request& r) {
  const int threads = threadsFor(r);
  // Installed before the study, which is not told of the flag: a Ctrl-C during it takes effect at
  // the first look in runRounds.
  std::signal(SIGINT, onInterrupt);
  std::fprintf(stderr, "%s\n", tr("studying the full pack for the chart..."));
  const odds::Study study = odds::studyPack(odds::RankCounts{}, threads);
  std::atomic<bool> stop{false};

  SimulationSetup setup;
  setup.seed = r.seed;
  setup.freshPack = r.freshPack;
  // Only a pointer is handed on, so the study must stay alive until both runs are over.
  setup.chart = &study.chart;
  std::printf("%s: %ld, %s, %s\n", tr("Rounds"), r.simulate,
              r.freshPack ? tr("every round from a full pack")
                          : tr("the pack running down across rounds, reshuffled as the game does"),
              tr("flat bet of 1"));

  double seconds = 0;
  setup.player = Player::chart;
  const Tally byChart = runRounds("chart", r.simulate, threads, setup, stop, seconds);
  printTally(tr("Played by the chart:"), byChart, seconds, threads);
  // The study assumes a full pack, so its exact return is comparable with the simulated mean only
  // when every round starts from one.
  if (r.freshPack) {
    std::printf("  %s %+.6f\n", tr("exact return of the chart from a full pack:"),
                study.chartReturn);
  }

  // With --simulate 1000 and --engine-rounds 50 the chart plays 1000 rounds and the engine 50.
  const long engineRounds = r.engineRounds >= 0 ? r.engineRounds : r.simulate;
  if (engineRounds > 0 && !stop) {
    setup.player = Player::engine;
    const Tally byEngine = runRounds("engine", engineRounds, threads, setup, stop, seconds);
    printTally(tr("Played by the engine's best choice:"), byEngine, seconds, threads);
    if (r.freshPack) {
      std::printf("  %s %+.6f\n", tr("exact return of the best play from a full pack:"),
                  study.bestReturn);
    }
  }
  // The tallies printed then cover the rounds played so far, and the exit status is still 0.
  if (stop) std::printf("%s\n", tr("(stopped early by Ctrl-C)"));
  return 0;
}

}  // namespace

// The options are written out by hand here, apart from the table in readRequest, so a change to
// one needs the same change in the other.
std::string oddsHelpText() {
  std::string out =
      tr("Usage: blackjack --odds --dealer R --hand R,R[,R...] [--seen R,R,...]\n"
         "                        [--split-hand R[,R...]] [--split-doubled]\n"
         "                        [--at play|insurance] [--format text|tsv]\n"
         "  or:  blackjack --odds --chart\n"
         "  or:  blackjack --odds --simulate N [--threads T] [--seed S] [--fresh-pack]\n"
         "                        [--engine-rounds M]\n"
         "The exact expected result of each choice of this game, in units of the bet, from\n"
         "the cards seen; the chart of best choices from a full pack; or a simulation.\n"
         "\n"
         "Ranks are A, 2..10, J, Q, K. --seen lists the cards gone in earlier rounds;\n"
         "--split-hand the other hand's cards after a split (one card: the first hand is\n"
         "played). --at insurance gives the two values of the insurance question.\n"
         "\n"
         "Exit status: 0, or 2 for a bad option or a situation the game cannot reach.\n");
  return out;
}

// Matches the whole word and looks no further than "--": a shortened "--odd" does not choose this
// command, though getopt_long would accept it later.
bool isOddsCommand(std::span<const std::string_view> args) {
  for (std::string_view a : args) {
    if (a == "--") return false;
    if (a == "--odds") return true;
  }
  return false;
}

// When several requests are combined the first in this order wins: help, chart, simulation,
// situation. With --chart, a --hand is still checked as it is read but then plays no part.
int runOddsCommand(int argc, char** argv) {
  try {
    const Request r = readRequest(argc, argv);
    if (r.help) {
      std::fputs(oddsHelpText().c_str(), stdout);
      return 0;
    }
    if (r.chart) {
      // No cards are counted as gone, so the chart is for a full pack even when --seen is given.
      const odds::Study study = odds::studyPack(odds::RankCounts{}, threadsFor(r));
      std::fputs(chartText(study, colourWanted()).c_str(), stdout);
      return 0;
    }
    if (r.simulate > 0) return simulateRounds(r);
    return showSituation(r);
  } catch (const BadUse& bad) {
    std::fprintf(stderr, "blackjack: %s\n", bad.what.c_str());
    return badUse;
  }
}

}  // namespace blackjack::app
