/*
 * Makes a uniquely named folder under the system's temporary directory and removes it with its
 * contents on destruction. File names are joined to that path, and the two quoting functions use
 * no folder state.
 */
#include "ScratchFolder.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace blackjack::e2e {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "blackjack-scratch-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the folder's real name is known only after this
  // call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // With an error_code, a failed removal is not thrown out of the destructor.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

std::string ScratchFolder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void ScratchFolder::write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name, std::ios::binary) << text;
}

bool ScratchFolder::has(const std::string& name) const {
  return fs::exists(path_ / name);
}

std::string shellQuoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the word is closed, a quote added and the
      // word reopened: it's becomes 'it'\''s'.
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

std::string shellCommand(const std::string& program, const std::vector<std::string>& arguments) {
  std::string command = shellQuoted(program);
  for (const std::string& argument : arguments)
    command += " " + shellQuoted(argument);
  return command;
}

}  // namespace blackjack::e2e
