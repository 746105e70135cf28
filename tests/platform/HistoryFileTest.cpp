// The history's file on a real file system: where it is found, its folders made, the text
// replaced whole, a text that is no history set aside, and many writers at once each keeping
// what they wrote.

#include "platform/HistoryFile.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace blackjack::platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own, removed with all it holds when the test ends, so no
// test meets another's history, lock or leftover files.
struct HistoryFileTest : ::testing::Test {
  HistoryFileTest() {
    std::string pattern = (fs::temp_directory_path() / "blackjack-history-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in `pattern` itself, which is why the folder
    // is taken from `pattern` afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    folder = pattern;
  }
  ~HistoryFileTest() override { fs::remove_all(folder); }

  // Reads the bytes straight from the disk, so that what a rewrite left there can be checked
  // without relying on HistoryFile::read.
  static std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder;
};

// Sets `name` to `value` (or unsets it) for the test's length.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // The old value is copied before the change, because the pointer getenv returns may not
    // outlast a setenv or unsetenv of the same name.
    if (const char* old = std::getenv(name)) old_ = old;
    value != nullptr ? setenv(name, value, 1) : unsetenv(name);
  }
  // A variable that was unset before is unset again, not left as an empty string.
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  // Only the pointer is kept, so the name must outlive this object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> old_;
};

// XDG_STATE_HOME wins when it is an absolute path. Unset, empty or relative, it gives way to
// .local/state under HOME, and where HOME is unset or relative too there is no path at all.
TEST_F(HistoryFileTest, LivesUnderTheXdgStateFolderOrTheHomes) {
  const struct {
    const char* state;
    const char* home;
    std::optional<fs::path> path;
  } cases[] = {
      {"/s", "/h", "/s/blackjack/history.tsv"},
      {nullptr, "/h", "/h/.local/state/blackjack/history.tsv"},
      {"", "/h", "/h/.local/state/blackjack/history.tsv"},
      {"relative", "/h", "/h/.local/state/blackjack/history.tsv"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "relative", std::nullopt},
  };
  for (const auto& c : cases) {
    // Both variables are put back at the end of each turn of the loop, so no case sees the values
    // of the one before.
    const ScopedVariable state("XDG_STATE_HOME", c.state);
    const ScopedVariable home("HOME", c.home);
    EXPECT_EQ(historyPath(), c.path) << (c.state ? c.state : "(unset)");
  }
}

TEST_F(HistoryFileTest, MakesItsFoldersAndReplacesTheTextWhole) {
  const HistoryFile file(folder / "state" / "blackjack" / "history.tsv");
  EXPECT_EQ(file.read(), "") << "no file yet";
  EXPECT_FALSE(fs::exists(folder / "state")) << "nothing made only to read";
  // The function is given the present text, empty where there is no file, and returns the text to
  // put in its place. The result of rewrite is the path of a file set aside, so here it must be
  // empty.
  EXPECT_FALSE(file.rewrite([](std::string_view now) {
    EXPECT_EQ(now, "");
    return std::optional<std::string>("one\n");
  }));
  // The folders made on the way are for the owner alone, 0700. The mask leaves out the set-id and
  // sticky bits, which are not part of the question.
  EXPECT_EQ(fs::status(folder / "state" / "blackjack").permissions() & fs::perms::all,
            fs::perms::owner_all);
  file.rewrite(
      [](std::string_view now) { return std::optional<std::string>(std::string(now) + "two\n"); });
  EXPECT_EQ(file.read(), "one\ntwo\n");
  EXPECT_EQ(contents(file.file()), "one\ntwo\n");
  // Read without the lock, so that a history in a folder that cannot be written is still read.
  fs::remove(fs::path(file.file()) += ".lock");
  EXPECT_EQ(file.read(), "one\ntwo\n");
  EXPECT_FALSE(fs::exists(fs::path(file.file()) += ".lock"));
}

TEST_F(HistoryFileTest, SetsATextThatIsNoHistoryAsideUnderADatedName) {
  const HistoryFile file(folder / "history.tsv");
  std::ofstream(file.file()) << "garbage";
  // Returning nothing declares the text no history. The file is then set aside and a new one begun
  // as if from an empty text, which is how "garbage" gives way to "header\nline\n".
  const auto isHistory = [](std::string_view now) -> std::optional<std::string> {
    if (!now.empty() && !now.starts_with("header")) return std::nullopt;
    return std::string(now.empty() ? "header\n" : now) + "line\n";
  };
  const std::optional<fs::path> aside = file.rewrite(isHistory);
  ASSERT_TRUE(aside);
  EXPECT_EQ(aside->parent_path(), folder);
  // The name starts with the century of the date, so only its form is checked and not the moment
  // of the test.
  EXPECT_TRUE(aside->filename().string().starts_with("history-20")) << *aside;
  EXPECT_EQ(aside->extension(), ".tsv");
  EXPECT_EQ(contents(*aside), "garbage");
  EXPECT_EQ(file.read(), "header\nline\n");
  // A second file set aside in the same second does not take the first one's place.
  std::ofstream(file.file()) << "more garbage";
  const std::optional<fs::path> second = file.rewrite(isHistory);
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *aside);
  EXPECT_EQ(contents(*aside), "garbage");
  EXPECT_EQ(contents(*second), "more garbage");
}

TEST_F(HistoryFileTest, ANewTextLeftByAKilledWriterIsRemovedAtTheNextRewrite) {
  const HistoryFile file(folder / "history.tsv");
  // A leftover is known by the history's own name followed by ".new-". The dated file beside it
  // also starts with "history" but holds a user's text, so the clearing must not reach it.
  std::ofstream(folder / "history.tsv.new-99999") << "half a te";
  std::ofstream(folder / "history-2026-12-25T14-43-07.tsv") << "set aside";
  file.rewrite([](std::string_view) { return std::optional<std::string>("text\n"); });
  EXPECT_FALSE(fs::exists(folder / "history.tsv.new-99999"));
  EXPECT_TRUE(fs::exists(folder / "history-2026-12-25T14-43-07.tsv")) << "only the new texts";
  EXPECT_EQ(file.read(), "text\n");
}

TEST_F(HistoryFileTest, ManyWritersAtOnceEachKeepWhatTheyWrote) {
  const HistoryFile file(folder / "history.tsv");
  constexpr int writers = 8;
  constexpr int writes = 25;
  for (int w = 0; w < writers; ++w) {
    // Real processes are used, so the lock is tested between processes and not merely between
    // threads of one.
    if (fork() == 0) {
      // Each adds a line of its own to the text as it finds it: without the lock, one
      // writer's read and rename would lose what another wrote in between.
      bool ok = true;
      for (int n = 0; n < writes; ++n) {
        try {
          file.rewrite([&](std::string_view now) {
            return std::optional<std::string>(std::string(now) + std::to_string(w) + "\n");
          });
        } catch (...) {
          // An exception must not leave the child's loop, or it would unwind into the test
          // framework's copy in the child.
          ok = false;
        }
      }
      // _exit ends the child without returning into the test, whose fixture would otherwise remove
      // the folder while the others still write.
      _exit(ok ? 0 : 1);
    }
  }
  for (int w = 0; w < writers; ++w) {
    int status = 0;
    wait(&status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = file.read();
  for (int w = 0; w < writers; ++w) {
    const std::string line = std::to_string(w) + "\n";
    int times = 0;
    // A match counts only at the start of a line, so "0\n" inside "10\n" would not pass for writer
    // 0's line. In "0\n1\n0\n" the line "0\n" is found at 0 and at 4, giving 2.
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
      times += at == 0 || text[at - 1] == '\n';
    EXPECT_EQ(times, writes) << "writer " << w;
  }
}

// An ordinary file stands where the history's folder should be. The error must carry the system's
// reason, ENOTDIR, and name that file rather than the history below it, since that is what is in
// the way.
TEST_F(HistoryFileTest, AFileThatCannotBeWrittenSaysWhereAndWhy) {
  std::ofstream(folder / "blackjack") << "";
  const HistoryFile file(folder / "blackjack" / "history.tsv");
  try {
    file.rewrite([](std::string_view) { return std::optional<std::string>("x"); });
    ADD_FAILURE() << "written under a file";
  } catch (const HistoryError& error) {
    EXPECT_EQ(error.error, ENOTDIR);
    EXPECT_EQ(error.file, folder / "blackjack");
  }
}

}  // namespace
}  // namespace blackjack::platform
