/*
 * Wraps a command in a shell script that leaves evidence behind, then judges that evidence: the
 * mode files in the scratch folder and the screen. The status marker ties the two halves together,
 * since the script prints it and the checks search the screen for it.
 */
#include "WayOut.h"

#include <algorithm>

#include "GameScreen.h"

namespace blackjack::e2e {

namespace {

const std::string kStatus = "status=";

}  // namespace

std::string aroundGame(const ScratchFolder& folder, const std::string& command) {
  // The no-op trap keeps the shell alive while the command still gets the default signal actions,
  // which an ignored signal would not give it. The echo follows a semicolon, so a status is
  // printed even when an earlier step fails.
  return "cd " + shellQuoted(folder.path().string()) +
         " && ulimit -c 0 && stty -g > before && trap : INT QUIT && " + command + "; echo \"" +
         kStatus + "$?\"; stty -g > after";
}

int printedStatus(const ScreenImage& shown) {
  const ScreenImage::Place place = shown.find(kStatus);
  if (!place.found()) return -1;
  // Seven is the length of the marker. Three cells hold a status up to 255, and stoi stops at the
  // blanks after a shorter one.
  const std::string digits = shown.text(place.row, place.column + 7, 3);
  try {
    return std::stoi(digits);
  } catch (...) {
    return -1;
  }
}

::testing::AssertionResult modesAsBefore(const ScratchFolder& folder, const std::string& name) {
  const std::string before = folder.read("before");
  const std::string now = folder.read(name);
  // Two empty readings would compare equal, so an empty "before" fails.
  if (!before.empty() && before == now) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "the modes changed: before " << before << ", " << name << " " << now;
}

::testing::AssertionResult tableAboveShellLine(const ScreenImage& shown,
                                               const std::string& prefix) {
  auto failure = [&](const std::string& what) {
    return ::testing::AssertionFailure() << what << "\n" << shown.dump();
  };
  if (!shown.cursorVisible()) return failure("the cursor is hidden");
  const ScreenImage::Place line = shown.find(prefix);
  if (!line.found()) return failure("no line \"" + prefix + "\"");
  for (int column = 1; column <= shown.columnCount(); ++column) {
    CellLook plain;
    // With the glyph copied, only the look of the cell can differ.
    plain.glyph = shown.cell(line.row, column).glyph;
    if (shown.cell(line.row, column) != plain) {
      return failure("the shell's line has the game's colours at column " + std::to_string(column));
    }
  }
  // The table moved up by the lines written below it.
  const ScreenImage table = fixedTable();
  const ScreenImage::Place separator = shown.find("■══════════════════════════■");
  if (!separator.found() || separator.column != 53) return failure("no separator");
  // The separator belongs on row 19. Found on row 17, it gives a shift of 2 and a bottom frame on
  // row 23.
  const int shift = 19 - separator.row;
  const int bottom = 25 - shift;
  if (bottom >= line.row) return failure("the shell's line is not below the table");
  auto sameCells = [&](int row, int first, int last) {
    for (int column = first; column <= last; ++column) {
      if (shown.cell(row - shift, column) != table.cell(row, column)) return false;
    }
    return true;
  };
  // Rows scrolled off the top are skipped: a shift of 2 starts at table row 3, now on row 1.
  for (int row = std::max(2, 1 + shift); row <= 19; ++row) {
    if (!sameCells(row, 53, 80)) {
      return failure("the table's panel row " + std::to_string(row) + " is not at row " +
                     std::to_string(row - shift));
    }
  }
  if (!sameCells(25, 1, 80)) {
    return failure("the bottom frame is not at row " + std::to_string(bottom));
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult oneLineFromTheGame(const std::string& text) {
  // The first newline must be the last character. Empty text passes this test, since both sides
  // are npos, but fails the prefix test.
  const bool oneLine = text.find('\n') == text.size() - 1;
  if (text.starts_with("blackjack: ") && oneLine) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not one line from the game: \"" << text << "\"";
}

::testing::AssertionResult givenBackAsFound(const ScreenImage& shown, const ScratchFolder& folder) {
  // The script writes "after" once the status is already printed, so it must have finished before
  // this is called.
  if (auto modes = modesAsBefore(folder, "after"); !modes) return modes;
  return tableAboveShellLine(shown, kStatus);
}

}  // namespace blackjack::e2e
