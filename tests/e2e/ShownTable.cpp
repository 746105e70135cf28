/*
 * Copies the screen and the cursor's place when constructed, then waits for an equal screen.
 * Equality covers the cursor's visibility too, which leaves only its place to be checked
 * separately.
 */
#include "ShownTable.h"

namespace blackjack::e2e {

ShownTable::ShownTable(const GameSession& game)
    : image_(game.screen()), cursor_(game.terminal().cursor()) {}

::testing::AssertionResult ShownTable::shownAgain(GameSession& game, PtySession::Step* at) const {
  const auto again = game.pty().waitUntil([&](const ScreenImage& s) { return s == image_; });
  if (!again) {
    return ::testing::AssertionFailure() << "the table is not as it was\nbefore:\n"
                                         << image_.dump() << "now:\n"
                                         << game.screen().dump();
  }
  // Set before the cursor is checked, so the caller gets the step even when the cursor's place
  // then fails the comparison.
  if (at != nullptr) *at = *again;
  // Where a hidden cursor stands shows nowhere.
  if (image_.cursorVisible() && game.terminal().cursor() != cursor_) {
    return ::testing::AssertionFailure()
           << "the cursor is at " << game.terminal().cursor().first << ", "
           << game.terminal().cursor().second << " instead of " << cursor_.first << ", "
           << cursor_.second;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace blackjack::e2e
