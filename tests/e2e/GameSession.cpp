/*
 * Drives the game through its terminal, one prompt at a time. start() comes first, since it finds
 * the first prompt; after that answer(), which bet() ends with, sends keys and leaves in `prompt_`
 * the next prompt, or nothing if none came. Steps number the terminal's successive states, so a
 * past screen can be looked at again.
 */
#include "GameSession.h"

namespace blackjack::e2e {

const std::string& gameBinary() {
  static const std::string path = BLACKJACK_BINARY;
  return path;
}

std::vector<std::string> gameArguments(int seed, const std::string& sound) {
  return {"--seed", std::to_string(seed), "--sound", sound, "--pause-ms", "1"};
}

GameSession::GameSession(int seed, const SessionOptions& options)
    : pty_(gameBinary(), gameArguments(seed), options) {}

GameSession::GameSession(const std::string& program, const std::vector<std::string>& arguments,
                         const SessionOptions& options)
    : pty_(program, arguments, options) {}

::testing::AssertionResult GameSession::start() {
  awaitPrompt(0);
  if (prompt_ && prompt_->kind == Prompt::bet) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no bet prompt; " << screen().dump();
}

void GameSession::awaitPrompt(Step from) {
  const auto step =
      pty_.waitUntil([](const ScreenImage& s) { return promptOn(s).has_value(); }, from);
  prompt_.reset();
  if (!step) return;
  promptStep_ = *step;
  prompt_ = promptOn(terminal().screenAt(*step));
}

GameSession::Step GameSession::answer(std::string_view keys) {
  const Step sent = pty_.now();
  const std::optional<Prompt> answered = prompt_;
  pty_.send(keys);
  // Two bet prompts compare equal, so the old one must first be seen to go; otherwise it would be
  // taken for the next.
  const auto gone =
      pty_.waitUntil([&](const ScreenImage& s) { return promptOn(s) != answered; }, sent);
  prompt_.reset();
  if (gone) awaitPrompt(*gone);
  return sent;
}

GameSession::Step GameSession::bet(std::string_view text) {
  const Step sent = pty_.now();
  pty_.send(text);
  // Without the echo, Return is not sent and `prompt_` stays as it was.
  if (!pty_.waitForTextAt(kBetRow, kBetColumn, text)) return sent;
  answer("\r");
  return sent;
}

std::optional<ScreenImage> GameSession::roundEnd(Step from) const {
  const auto dealerCardAt = [](const ScreenImage& s) { return colourLetter(s.cell(2, 4)) == 'i'; };
  const auto dealt = terminal().firstStepWhere(from, dealerCardAt, {2});
  if (!dealt) return std::nullopt;
  const auto cleared = terminal().firstStepWhere(
      *dealt, [&](const ScreenImage& s) { return !dealerCardAt(s); }, {2});
  if (!cleared) return std::nullopt;
  // The card is still shown at `dealt`, so the step before `cleared` is never earlier than the
  // deal: dealt at 40 and cleared at 95 gives the screen at 94.
  return terminal().screenAt(*cleared - 1);
}

}  // namespace blackjack::e2e
