#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "app/ColourWanted.h"
#include "app/CommandTexts.h"
#include "app/HistoryCommand.h"
#include "app/I18n.h"
#include "base/VisibleText.h"
#include "history/BalanceChart.h"
#include "history/HistoryTable.h"

// `blackjack --history`, apart from the history a game keeps: a game never runs this code, and
// the binary places it away from the game's (see the top-level CMakeLists.txt).

namespace blackjack::app {

namespace {

// The sessions the table lists and the chart follows; the totals count them all.
constexpr std::size_t sessionsShown = 20;

// The chart as wide as the terminal and as tall as the rows the table leaves, within reason;
// without a terminal, as wide as the table.
history::ChartLook chartLook(std::size_t tableLines) {
  history::ChartLook look;
  look.braille = std::string_view(nl_langinfo(CODESET)) == "UTF-8";
  look.colour = colourWanted();
  winsize size{};
  if (isatty(STDOUT_FILENO) != 0 && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 &&
      size.ws_col > 0 && size.ws_row > 0) {
    look.width = std::max(20, static_cast<int>(size.ws_col) - 1);
    const int left = static_cast<int>(size.ws_row) - static_cast<int>(tableLines) - 3;
    look.height = std::clamp(left, 4, 12);
  }
  return look;
}

int fail(const std::string& message) {
  std::fprintf(stderr, "blackjack: %s\n", message.c_str());
  return 1;
}

}  // namespace

int printHistory(const Options& options) {
  const std::optional<std::filesystem::path> path = platform::historyPath();
  if (!path) return fail(historyNoPlaceText());
  std::string text;
  try {
    text = platform::HistoryFile(*path).read();
  } catch (const platform::HistoryError& error) {
    return fail(historyReadErrorText(error));
  }
  const std::optional<std::vector<history::SessionLine>> sessions = history::parseHistory(text);
  if (!sessions)
    return fail(
        filled(tr("%s is not a history this game can read"), {visibleText(path->string())}));

  std::string out;
  if (options.historyTsv) {
    out = history::historyText(*sessions);
  } else if (sessions->empty()) {
    out = filled(tr("No session kept yet in %s."), {visibleText(path->string())}) + "\n";
  } else {
    out = history::sessionTable(*sessions, sessionsShown);
    const std::vector<history::SessionLine> last(
        sessions->end() - static_cast<std::ptrdiff_t>(std::min(sessionsShown, sessions->size())),
        sessions->end());
    const std::string count = std::to_string(last.size());
    const std::size_t lines = static_cast<std::size_t>(std::count(out.begin(), out.end(), '\n'));
    out += "\nSolde tour par tour, " + count +
           (last.size() > 1 ? " dernieres sessions" : " derniere session") + " :\n";
    out += history::balanceChart(history::balanceRun(last), chartLook(lines));
  }
  if (std::fputs(out.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
    return fail(tr("standard output cannot be written"));
  return 0;
}

}  // namespace blackjack::app
