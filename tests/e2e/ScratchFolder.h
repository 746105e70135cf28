#pragma once

// A folder of one test's own for the files a shell script around the game writes (the
// terminal's modes, the game's status, its stderr), removed afterwards; and the quoting that
// puts a command into such a script.

#include <filesystem>
#include <string>
#include <vector>

namespace blackjack::e2e {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The whole file; empty when there is none.
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& text) const;
  bool has(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// `text` as one word of a /bin/sh command line.
std::string shellQuoted(const std::string& text);
// The program and its arguments as a /bin/sh command.
std::string shellCommand(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace blackjack::e2e
