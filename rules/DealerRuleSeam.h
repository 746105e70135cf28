#pragma once

// For tests only: the house rule on a soft 17 switched while one of these lives, to show that
// every part of the game takes the dealer's rule from rules/ alone.

namespace blackjack::testing {

class SoftSeventeenRule {
 public:
  explicit SoftSeventeenRule(bool dealerDraws);
  ~SoftSeventeenRule();
  SoftSeventeenRule(const SoftSeventeenRule&) = delete;
  SoftSeventeenRule& operator=(const SoftSeventeenRule&) = delete;

 private:
  bool was_;
};

}  // namespace blackjack::testing
