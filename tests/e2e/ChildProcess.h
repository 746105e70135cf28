#pragma once

// What the harness's ways of starting the built game share: the error of a failed call, the
// argument and environment lists as exec takes them, and the child's side of the fork.

#include <string>
#include <vector>

namespace blackjack::e2e {

// Throws the failed call's name with errno's text.
[[noreturn]] void fail(const std::string& what);

// The texts as a null-ended list of pointers into them, for execve.
std::vector<char*> pointers(std::vector<std::string>& texts);

// In the child, between fork and exec: only async-signal-safe calls. The program starts with
// every signal at its default, whatever the test runner had set.
[[noreturn]] void execChild(const char* program, char* const* argv, char* const* envp);

}  // namespace blackjack::e2e
