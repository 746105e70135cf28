#pragma once

// The screen as the game shows it at one moment, to be found again once the game has drawn it
// anew (after a suspension or a resize): every cell, the cursor's visibility and, where the
// cursor is shown, its place.

#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "GameSession.h"

namespace blackjack::e2e {

class ShownTable {
 public:
  explicit ShownTable(const GameSession& game);

  const ScreenImage& image() const { return image_; }
  // Waits until the screen is this one again; `at` gets the step at which it was.
  ::testing::AssertionResult shownAgain(GameSession& game, PtySession::Step* at = nullptr) const;

 private:
  ScreenImage image_;
  std::pair<int, int> cursor_;
};

}  // namespace blackjack::e2e
