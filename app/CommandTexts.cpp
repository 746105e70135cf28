/*
 * Assembles the help, version and rules texts as whole strings and returns them, leaving the
 * printing to the caller. The passages go through tr() when a function runs, so the language has
 * to be settled before the call: a text built earlier stays in English. The option list of the
 * help is laid out in two columns from the caller's entries, and the rest is fixed passages joined
 * by newlines. filled() works apart from these, putting values into a sentence that has already
 * been translated.
 */
#include "app/CommandTexts.h"

#include "app/I18n.h"

namespace blackjack::app {

namespace {

// Where a description starts in --help: after the widest option that still leaves room.
constexpr std::size_t descriptionColumn = 22;

// The six spaces at the start leave room for a short form, written over positions 2 to 4, so long
// names line up at column 6 with or without a letter: "  -h, --help" beside "      --help".
std::string synopsis(const OptionHelp& option) {
  std::string out = "      ";
  if (option.letter != 0) {
    out[2] = '-';
    out[3] = option.letter;
    out[4] = ',';
  }
  out += "--";
  out += option.name;
  if (option.value != nullptr) {
    out += ' ';
    out += option.value;
  }
  return out;
}

// The description's lines, the first beside the synopsis (or below it when the synopsis is
// too wide), the others under the first.
void appendOption(const OptionHelp& option, std::string& out) {
  std::string line = synopsis(option);
  std::string_view help = option.help;
  // Two spaces must fit between the synopsis and the description. "  -h, --help" is 12 characters
  // and 12 + 2 stays within 22, so both share a line; a synopsis of 21 gives 23 and gets a line to
  // itself.
  if (line.size() + 2 > descriptionColumn) {
    out += line + "\n";
    line.clear();
  }
  // The end is tested after a line is written, so an empty help still ends the synopsis line with
  // a newline.
  for (;;) {
    const std::size_t end = help.find('\n');
    // Pads the synopsis on the first pass and makes a blank margin once the line is cleared.
    // resize would also cut a longer line, which the width test above rules out.
    line.resize(descriptionColumn, ' ');
    out += line + std::string(help.substr(0, end)) + "\n";
    if (end == std::string_view::npos) break;
    help.remove_prefix(end + 1);
    line.clear();
  }
}

}  // namespace

// One pass from left to right: with "%s: %s" and the values a and b the result is "a: b". An
// inserted value is not scanned again, so a "%s" inside a file name stays as it is. Values left
// over are dropped, and a "%s" with no value left is copied unchanged.
std::string filled(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string out;
  auto value = values.begin();
  for (std::size_t at = 0; at < format.size(); ++at) {
    // compare shortens its range at the end of the format, so a lone "%" in last place is simply
    // copied.
    if (format.compare(at, 2, "%s") == 0 && value != values.end()) {
      out += *value++;
      // Steps over the "s"; the loop's own step takes the "%".
      ++at;
    } else {
      out += format[at];
    }
  }
  return out;
}

// The caller's options are listed in the order given. Each English literal below is also the key
// of its translation, so changing even one letter shows the passage in English until the catalogue
// has the new wording.
std::string helpText(std::span<const OptionHelp> options) {
  std::string out = tr("Usage: blackjack [OPTION]...");
  out += "\n";
  out += tr("Blackjack against the dealer, in French, on an 80 x 25 text table.");
  out += "\n\n";
  out += tr("Options:");
  out += "\n";
  for (const OptionHelp& option : options)
    appendOption(option, out);
  out += "\n";
  // The quoted prompts must match the words on the table, which stay French in both languages.
  out +=
      tr("Keys (in either case):\n"
         "  a number, Return  at \"Mise\": the bet, from 1 to 500\n"
         "  FIN               at \"Mise\": end the game\n"
         "  C                 at \"JOUEZ\": a card\n"
         "  D                 at \"JOUEZ\": double\n"
         "  P                 at \"JOUEZ\": split a pair\n"
         "  0 or Return       at \"JOUEZ\": stand\n"
         "  O                 at \"Assurance ?\": take the insurance\n"
         "  F10               turn the tones off and on\n"
         "  Ctrl-C            leave at once\n"
         "  Ctrl-Z            suspend the game; fg brings it back\n");
  out += "\n";
  out +=
      tr("The table needs a terminal of at least 80 columns by 25 lines. A smaller\n"
         "terminal is asked once to grow (unless --no-resize); where it does not, the\n"
         "game waits with a notice until the window is enlarged, and q or Escape leaves.\n");
  out += "\n";
  // SIGINT is signal 2, hence the 130 given for Ctrl-C.
  out +=
      tr("Exit status:\n"
         "  0    the game was ended (FIN, or q on a terminal too small)\n"
         "  1    the input ended, or the terminal cannot be used\n"
         "  2    a bad option\n"
         "  128+N  ended by signal N (130 for Ctrl-C)\n");
  out += "\n";
  out += tr("The rules: blackjack --rules, or man 6 blackjack.");
  out += "\n";
  out += tr("The odds of each choice, without the table: blackjack --odds --help.");
  out += "\n";
  return out;
}

std::string versionText(std::string_view version) {
  std::string out = "blackjack " + std::string(version) + "\n";
  out += "Copyright (C) 2026 The blackjack developers\n";
  out +=
      tr("License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n");
  return out;
}

std::string rulesText() {
  std::string out;
  // Filled anew on each call, because tr() has to run after the language is chosen; a static array
  // would keep the language of the first call.
  const char* paragraphs[] = {
      tr("BLACKJACK: THE RULES AND THE KEYS\n"
         "\n"
         "You play against the dealer (\"MOI\" on the table; your cards are \"VOUS\").\n"
         "Every text on the table is French; the words are given here in quotes."),
      tr("THE BET\n"
         "At \"Mise\" (bet) type a number from 1 to 500 and press Return; fractions are\n"
         "allowed. \"FIN\" (or \"fin\") ends the game. The line \"Vous avez +\" or\n"
         "\"Vous avez -\" (you have) shows your balance, which starts at 0 and may go\n"
         "below it. A bet above 500 is answered \"Mise maximum : 500\" (largest bet),\n"
         "one between 0 and 1 \"Moins cher\" (less), and a bet of 0 or less, or a line\n"
         "that is no number, brings the empty prompt back at once and returns every\n"
         "card to the pack."),
      tr("THE DEAL\n"
         "The dealer deals itself an up card and a face-down card, and you two cards.\n"
         "A natural (an ace and a ten-valued card, \"BLACKJACK\") is paid 1.5 times the\n"
         "bet at once, even when the dealer holds one too (\"J'ai encore perdu !\", I\n"
         "lost again). When the dealer's up card is an ace, \"Assurance ?\" (insurance)\n"
         "is offered: O takes it, any other key declines. It costs half the bet and pays\n"
         "2 to 1 when the dealer holds a natural (\"Gagne !\", won, or \"...\", lost,\n"
         "\"en assurant\", by insuring). A dealer natural (\"J'ai un BLACKJACK\") takes\n"
         "your stake."),
      tr("YOUR TURN\n"
         "At the blinking \"JOUEZ\" (play):\n"
         "  C  \"Carte\": one more card\n"
         "  D  \"Doubler\": double the stake on your first two cards; one card follows\n"
         "  P  \"Paires\": split a pair of equal ranks into two hands, once\n"
         "  0 or Return: stand\n"
         "Keys are taken in either case; another key beeps. \"Double impossible\",\n"
         "\"Pas de paires\" (no pair) and \"2 jeux impossibles\" (no second split)\n"
         "refuse a choice. Over 21 you bust (\"Vous sautez!\"). Five or more cards\n"
         "under 21 win 2 times the bet at once (\"*Tu gagnes (5 cartes)*\")."),
      tr("THE DEALER\n"
         "The dealer draws to 17 and draws again on a soft 17; over 21 it busts\n"
         "(\"Je saute\", I bust). Each hand is then won or lost 1 to 1 (\"Total\" shows\n"
         "each hand's points); equal totals are a tie (\"Egalite\"). The dealer comments\n"
         "on each result. The pack is one deck of 52 cards that runs down over the\n"
         "rounds and is reshuffled (\"Je melange\", I shuffle) when random picks keep\n"
         "landing on cards already dealt."),
      tr("ANY TIME\n"
         "  F10     turns the tones off and on (the error beep always sounds)\n"
         "  Ctrl-C  leaves at once\n"
         "  Ctrl-Z  suspends the game; fg brings the table back\n"
         "The table needs 80 x 25 cells; on a smaller terminal a notice says so, and\n"
         "q or Escape leaves."),
  };
  for (const char* paragraph : paragraphs) {
    // The paragraphs carry no newline at their end: one is added after each, and this one makes
    // the blank line between two of them, with none before the first.
    if (!out.empty()) out += "\n";
    out += paragraph;
    out += "\n";
  }
  return out;
}

}  // namespace blackjack::app
