// The command line as a user meets it: options read as getopt_long reads them, the answers on
// stdout or stderr with their status, in English and, where the user's language is French, in
// French; the table itself stays French, its numbers with their full stop, in every language.

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "CommandRun.h"
#include "GameSession.h"
#include "ScratchFolder.h"

namespace blackjack::e2e {
namespace {

// A pager that marks every line it shows, to tell its output from the game's own.
const std::string kMarkingPager = "PAGER=sed -e s/^/paged:/";

std::vector<std::string> environmentWith(const std::vector<std::string>& extra) {
  std::vector<std::string> environment = SessionOptions::defaultEnvironment();
  std::erase_if(environment, [](const std::string& entry) { return entry.starts_with("LANG="); });
  environment.push_back("BLACKJACK_LOCALEDIR=" + builtLocaleFolder());
  environment.push_back(kMarkingPager);
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

// A French UTF-8 locale: the system's where it has one, else one made in `folder`.
std::optional<std::vector<std::string>> frenchLocale(const ScratchFolder& folder) {
  if (system("locale -a 2>/dev/null | grep -qix 'fr_FR.utf-\\?8'") == 0)
    return std::vector<std::string>{"LANG=fr_FR.UTF-8"};
  const std::string make = "localedef -i fr_FR -f UTF-8 " +
                           shellQuoted((folder / "fr_FR.UTF-8").string()) + " > /dev/null 2>&1";
  if (system(make.c_str()) != 0) return std::nullopt;
  return std::vector<std::string>{"LANG=fr_FR.UTF-8", "LOCPATH=" + folder.path().string()};
}

struct Answer {
  std::string out;  // what stdout starts with (all of it where `whole`)
  std::string err;
};

struct Case {
  std::vector<std::string> args;
  int status;
  bool whole;
  Answer english;
  Answer french;
};

std::string tryHelp(const std::string& problem, bool french) {
  return "blackjack: " + problem + "\n" +
         (french ? "Saisissez « blackjack --help » pour plus d'informations.\n"
                 : "Try 'blackjack --help' for more information.\n");
}

std::vector<Case> cases() {
  const std::string version =
      "blackjack " + builtVersion() + "\nCopyright (C) 2026 The blackjack developers\n";
  const Answer help{
      "Usage: blackjack [OPTION]...\n"
      "Blackjack against the dealer, in French, on an 80 x 25 text table.\n\n"
      "Options:\n",
      ""};
  const Answer aide{
      "Utilisation : blackjack [OPTION]...\n"
      "Blackjack contre la banque, en français, sur une table texte de 80 x 25.\n\n"
      "Options :\n",
      ""};
  const Answer licence{version +
                           "License MIT: <https://opensource.org/licenses/MIT>.\n"
                           "This is free software: you are free to change and "
                           "redistribute it.\n"
                           "There is NO WARRANTY, to the extent permitted by law.\n",
                       ""};
  const Answer licenceFr{version +
                             "Licence MIT : <https://opensource.org/licenses/MIT>.\n"
                             "Ceci est un logiciel libre : vous êtes libre de le modifier "
                             "et de le redistribuer.\n"
                             "Il n'y a AUCUNE GARANTIE, dans la mesure permise par la "
                             "loi.\n",
                         ""};
  const auto bad = [](const std::string& english, const std::string& french) {
    return std::pair{Answer{"", tryHelp(english, false)}, Answer{"", tryHelp(french, true)}};
  };
  const auto [extra, extraFr] = bad("unexpected argument '--help'", "argument inattendu '--help'");
  const auto [value, valueFr] =
      bad("--seed needs a whole number, not '1x'", "--seed attend un nombre entier, pas '1x'");
  const auto [unknown, unknownFr] =
      bad("unrecognized option '--bogus'", "option non reconnue '--bogus'");
  const auto [letter, letterFr] = bad("invalid option -- 'x'", "option non valable -- 'x'");
  const auto [missing, missingFr] =
      bad("option '--pause-ms' requires an argument", "l'option '--pause-ms' demande un argument");
  const auto [both, bothFr] =
      bad("option '--s' is ambiguous; possibilities: '--seed' '--sound' '--stats'",
          "l'option '--s' est ambiguë ; possibilités : '--seed' '--sound' '--stats'");
  return {
      {{"-h"}, 0, false, help, aide},
      {{"--help", "--bogus"}, 0, false, help, aide},
      {{"-V"}, 0, true, licence, licenceFr},
      {{"--vers"}, 0, true, licence, licenceFr},
      {{"--rules"},
       0,
       false,
       {"BLACKJACK: THE RULES AND THE KEYS\n\n", ""},
       {"BLACKJACK : LES RÈGLES ET LES TOUCHES\n\n", ""}},
      {{"--", "--help"}, 2, true, extra, extraFr},
      {{"--se=1x"}, 2, true, value, valueFr},
      {{"--bogus"}, 2, true, unknown, unknownFr},
      {{"-x"}, 2, true, letter, letterFr},
      {{"--sound", "off", "--pause-ms"}, 2, true, missing, missingFr},
      {{"--s", "1"}, 2, true, both, bothFr},
      // Good options, and no terminal to play on.
      {{"--seed", "1", "--no-resize"},
       1,
       true,
       {"", "blackjack: standard input is not a terminal; the game is played on one\n"},
       {"",
        "blackjack: l'entrée standard n'est pas un terminal ; le jeu se joue sur un "
        "terminal\n"}},
  };
}

void expectAnswers(const std::vector<std::string>& environment, bool french) {
  for (const Case& c : cases()) {
    std::string line;
    for (const std::string& arg : c.args)
      line += " " + arg;
    SCOPED_TRACE(line);
    const Answer& expected = french ? c.french : c.english;
    const CommandResult got = runCommand(gameBinary(), c.args, environment);
    EXPECT_EQ(got.status, c.status);
    if (c.whole) {
      EXPECT_EQ(got.out, expected.out);
    } else {
      EXPECT_EQ(got.out.substr(0, expected.out.size()), expected.out) << got.out;
    }
    EXPECT_EQ(got.err, expected.err);
  }
}

TEST(CommandLine, EachCommandLineAnswersWithItsStatusStdoutAndStderr) {
  expectAnswers(environmentWith({"LANG=C.UTF-8"}), false);
}

TEST(CommandLine, InAFrenchLocaleTheAnswersAreFrench) {
  ScratchFolder folder;
  const auto french = frenchLocale(folder);
  if (!french) GTEST_SKIP() << "no French locale and none can be made with localedef";
  expectAnswers(environmentWith(*french), true);
}

// A build not yet installed speaks French with nothing to set: the game finds the catalogues
// its build put beside the binary, also when started through a link or as a copy that took
// them along. A copy alone, beside nothing, looks where the install would have put them (and
// finds nothing there where the tests run: the game is not installed).
TEST(CommandLine, AGameNotInstalledFindsTheCataloguesBesideItsBinary) {
  namespace fs = std::filesystem;
  ScratchFolder folder;
  const auto french = frenchLocale(folder);
  if (!french) GTEST_SKIP() << "no French locale and none can be made with localedef";
  std::vector<std::string> environment = environmentWith(*french);
  std::erase_if(environment,
                [](const std::string& entry) { return entry.starts_with("BLACKJACK_LOCALEDIR="); });
  fs::create_directories(folder / "linked");
  fs::create_symlink(gameBinary(), folder / "linked" / "blackjack");
  fs::create_directories(folder / "copied");
  fs::copy_file(gameBinary(), folder / "copied" / "blackjack");
  fs::copy(builtLocaleFolder(), folder / "copied" / "locale", fs::copy_options::recursive);
  fs::create_directories(folder / "alone");
  fs::copy_file(gameBinary(), folder / "alone" / "blackjack");
  struct Case {
    std::string binary;
    bool french;
  };
  const Case cases[] = {
      {gameBinary(), true},
      {(folder / "linked" / "blackjack").string(), true},
      {(folder / "copied" / "blackjack").string(), true},
      {(folder / "alone" / "blackjack").string(), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binary);
    const CommandResult got = runCommand(c.binary, {"--bogus"}, environment);
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.err, c.french ? tryHelp("option non reconnue '--bogus'", true)
                                : tryHelp("unrecognized option '--bogus'", false));
  }
}

// The C locale shows the texts as written without looking for a catalogue, but a C locale
// that names a character set takes the languages LANGUAGE lists, as the C library gives them.
TEST(CommandLine, TheCLocaleTakesLanguageOnlyWithACharacterSet) {
  struct Case {
    std::string lang;
    bool french;
  };
  const Case cases[] = {{"C.UTF-8", true}, {"C", false}, {"POSIX", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    const CommandResult got =
        runCommand(gameBinary(), {"--bogus"}, environmentWith({"LANG=" + c.lang, "LANGUAGE=fr"}));
    EXPECT_EQ(got.status, 2);
    EXPECT_EQ(got.err, c.french ? tryHelp("option non reconnue '--bogus'", true)
                                : tryHelp("unrecognized option '--bogus'", false));
  }
}

// --help and --rules stay within 80 columns in both languages, --help naming every key.
TEST(CommandLine, HelpAndRulesFitEightyColumnsInBothLanguages) {
  ScratchFolder folder;
  std::vector<std::vector<std::string>> languages{{"LANG=C.UTF-8"}};
  if (auto french = frenchLocale(folder)) languages.push_back(*french);
  for (const std::vector<std::string>& language : languages) {
    SCOPED_TRACE(language.front());
    const std::u32string help =
        decodeUtf8(runCommand(gameBinary(), {"--help"}, environmentWith(language)).out);
    const std::u32string rules =
        decodeUtf8(runCommand(gameBinary(), {"--rules"}, environmentWith(language)).out);
    for (const std::u32string& text : {help, rules}) {
      std::size_t start = 0;
      for (std::size_t end; (end = text.find(U'\n', start)) != std::u32string::npos;
           start = end + 1) {
        EXPECT_LE(end - start, 80u) << utf8(text.substr(start, end - start));
      }
    }
    for (const char32_t* key :
         {U"FIN", U"JOUEZ", U"Assurance ?", U"F10", U"Ctrl-C", U"Ctrl-Z", U"80", U"128+N"}) {
      EXPECT_NE(help.find(key), std::u32string::npos) << utf8(key);
    }
  }
}

// On a terminal the rules go through $PAGER, run as its words without a shell; where the
// pager cannot be found they are printed as they are.
TEST(CommandLine, OnATerminalTheRulesGoThroughThePager) {
  for (const char* pager : {"", "PAGER=/no/such/pager"}) {
    SCOPED_TRACE(pager);
    SessionOptions options;
    options.environment = environmentWith({"LANG=C.UTF-8"});
    if (*pager != '\0') {
      std::erase_if(options.environment,
                    [](const std::string& entry) { return entry.starts_with("PAGER="); });
      options.environment.push_back(pager);
    }
    const std::string mark = *pager != '\0' ? "" : "paged:";
    PtySession rules(gameBinary(), {"--rules"}, options);
    ASSERT_EQ(rules.waitForExit(), 0);
    // The page is longer than the screen: its top has scrolled off.
    const std::vector<std::string>& top = rules.terminal().scrollback();
    ASSERT_FALSE(top.empty()) << rules.screen().dump();
    EXPECT_EQ(top.front(), mark + "BLACKJACK: THE RULES AND THE KEYS");
    EXPECT_TRUE(rules.screen().contains(mark + "q or Escape leaves.")) << rules.screen().dump();
  }
}

// Ctrl-C is the pager's key while it shows the rules (less takes it as its own): the game waits
// for the pager instead of leaving it on the terminal, and q ends both.
TEST(CommandLine, CtrlCInThePagerLeavesTheGameWaitingForIt) {
  SessionOptions options;
  options.environment = environmentWith({"LANG=C.UTF-8"});
  std::erase_if(options.environment, [](const std::string& entry) {
    return entry.starts_with("PAGER=") || entry.starts_with("LESS");
  });
  options.environment.push_back("PAGER=less");
  PtySession rules(gameBinary(), {"--rules"}, options);
  ASSERT_TRUE(rules.waitForTextAt(1, 1, "BLACKJACK: THE RULES AND THE KEYS"));
  rules.send("\x03");
  EXPECT_FALSE(rules.waitFor([&] { return rules.exitStatus().has_value(); }, milliseconds(500)))
      << "left by Ctrl-C with " << *rules.exitStatus();
  rules.send("q");
  EXPECT_EQ(rules.waitForExit(), 0);
}

// The terminal's refusals, which the terminal adapter words in English, are French too.
TEST(CommandLine, InAFrenchLocaleTheTerminalsRefusalsAreFrench) {
  ScratchFolder folder;
  const auto french = frenchLocale(folder);
  if (!french) GTEST_SKIP() << "no French locale and none can be made with localedef";
  struct Case {
    const char* term;  // nullptr: TERM is not set
    const char* says;
  };
  const Case cases[] = {
      {nullptr, "blackjack: TERM n'est pas défini, le type du terminal est donc inconnu\n"},
      {"no-such-terminal",
       "blackjack: le type de terminal 'no-such-terminal' est inconnu de terminfo\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    SessionOptions options;
    options.environment = environmentWith(*french);
    std::erase_if(options.environment,
                  [](const std::string& entry) { return entry.starts_with("TERM="); });
    if (c.term != nullptr) options.environment.push_back(std::string("TERM=") + c.term);
    PtySession shell = PtySession::shell("cd " + shellQuoted(folder.path().string()) + " && " +
                                             shellCommand(gameBinary(), gameArguments(1)) +
                                             " 2> err; echo $? > status",
                                         options);
    ASSERT_EQ(shell.waitForExit(), 0);
    EXPECT_EQ(folder.read("status"), "1\n");
    EXPECT_EQ(folder.read("err"), c.says);
  }
}

// The user's language changes nothing on the table: a French locale shows the same round,
// its fractional balance with a full stop.
TEST(CommandLine, TheTableIsTheSameInAFrenchLocale) {
  ScratchFolder folder;
  const auto french = frenchLocale(folder);
  if (!french) GTEST_SKIP() << "no French locale and none can be made with localedef";
  const auto roundEnd = [](const std::vector<std::string>& language) {
    SessionOptions options;
    options.environment = environmentWith(language);
    GameSession game(gameBinary(), gameArguments(1), options);
    EXPECT_TRUE(game.start());
    game.bet("12.5");
    EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::jouez) << game.screen().dump();
    game.answer("\r");
    EXPECT_TRUE(game.prompt() && game.prompt()->kind == Prompt::bet) << game.screen().dump();
    return game.screen();
  };
  const ScreenImage english = roundEnd({"LANG=C.UTF-8"});
  EXPECT_NE(english.text(21, 54, 26).find("12.5"), std::string::npos) << english.dump();
  EXPECT_EQ(roundEnd(*french), english);
}

}  // namespace
}  // namespace blackjack::e2e
