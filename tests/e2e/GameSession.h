#pragma once

// The game run by a test as a player would run it: started on an 80 x 25 terminal with a
// fixed seed, answered prompt by prompt.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "GameScreen.h"
#include "PtySession.h"

namespace blackjack::e2e {

// The path of the game's binary.
const std::string& gameBinary();
// --seed, no sound (or `sound`), and a pause of 1 ms: the game runs as fast as it can, yet
// every wait still shows its screen (with a pause of 0 the game goes straight on and a
// message held by a pause never reaches the terminal).
std::vector<std::string> gameArguments(int seed, const std::string& sound = "off");

class GameSession {
 public:
  using Step = PtySession::Step;

  explicit GameSession(int seed, const SessionOptions& options = {});
  // The game started some other way: through a shell script, say.
  GameSession(const std::string& program, const std::vector<std::string>& arguments,
              const SessionOptions& options = {});

  PtySession& pty() { return pty_; }
  const Emulator& terminal() const { return pty_.terminal(); }
  ScreenImage screen() const { return pty_.screen(); }

  // Waits for the first prompt, the bet; false (with the screen in the failure) if it does
  // not come.
  ::testing::AssertionResult start();
  // The prompt now waiting, with the step at which it became whole.
  const std::optional<Prompt>& prompt() const { return prompt_; }
  Step promptStep() const { return promptStep_; }

  // Types `keys` at the waiting prompt and waits for the next one: the answered prompt must
  // go away first (its echo, or its blanking), then the next one becomes whole. Nothing is
  // waiting afterwards when the game has ended. Returns the step at which the keys were sent.
  Step answer(std::string_view keys);
  // Types a bet: its characters, then Return once the echo shows.
  Step bet(std::string_view text);

  // The screen as it stood at the end of the round that was being played at `from`: the last
  // state before the next bet prompt blanked the dealer's first card.
  std::optional<ScreenImage> roundEnd(Step from) const;

 private:
  void awaitPrompt(Step from);

  PtySession pty_;
  std::optional<Prompt> prompt_;
  Step promptStep_ = 0;
};

}  // namespace blackjack::e2e
