#pragma once

// The texts the command line prints instead of playing: --help, --version and --rules, in
// the language of the message catalogue (tr()).

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace blackjack::app {

// One option as --help lists it.
struct OptionHelp {
  const char* name;   // the long name, without its dashes
  char letter;        // its one-letter form; 0: none
  const char* value;  // what its value is called; nullptr: it takes none
  std::string help;   // what it does; one line of --help for each line here
};

std::string helpText(std::span<const OptionHelp> options);
std::string versionText(std::string_view version);
std::string rulesText();

// `format` with each "%s" replaced by the next of `values`, in order: a translated sentence
// keeps its words around the values wherever the language puts them.
std::string filled(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace blackjack::app
