#pragma once

// A terminal emulator (libvterm) that remembers every state its screen has been in: one step
// per change of a row or of the cursor's visibility. A screen shown only for a moment (a pause
// of a few milliseconds) can so still be found and looked at, however the output that drew it
// was cut into pieces.

#include <vterm.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ScreenImage.h"

namespace blackjack::e2e {

class Emulator {
 public:
  using Step = std::uint64_t;
  using Condition = std::function<bool(const ScreenImage&)>;
  // Bytes the terminal sends back to the program (answers to its queries).
  using AnswerSink = std::function<void(std::string_view)>;
  // Whether the terminal repeats the character written last (REP, CSI n b), as libvterm and
  // xterm do, or ignores it, as many terminals that call themselves xterm do.
  enum class Repeat { honoured, ignored };
  // A cell's colours as red, green and blue (0xRRGGBB), the sixteen indexed ones as xterm
  // shows them by default; kDefaultColour for the terminal's own.
  struct Rgb {
    std::int32_t foreground = kDefaultColour;
    std::int32_t background = kDefaultColour;
    friend bool operator==(const Rgb&, const Rgb&) = default;
  };

  explicit Emulator(int rows, int columns, Repeat repeat = Repeat::honoured);
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
  ~Emulator();

  // A direct colour in the ITU form (38:2::r:g:b, the colour space left empty, as xterm and
  // terminfo's direct-colour entries write it) is read as xterm reads it; libvterm alone would
  // take the empty colour space for the red.
  void feed(std::string_view bytes);
  // Every byte fed so far, as it came.
  const std::string& fed() const { return fed_; }
  void resize(int rows, int columns);
  void setAnswerSink(AnswerSink sink) { answers_ = std::move(sink); }

  // The text area's sizes the program asked for (xterm's CSI 8 ; rows ; columns t), rows then
  // columns, in order. The emulator itself does not resize: the pseudo-terminal's side does.
  const std::vector<std::pair<int, int>>& sizeRequests() const { return sizeRequests_; }
  // The rows scrolled off the top of the screen, oldest first, each in UTF-8 without the
  // blanks at its end.
  const std::vector<std::string>& scrollback() const { return scrollback_; }

  ScreenImage screen() const { return screenAt(now()); }
  bool cursorVisible() const { return cursorVisible_; }
  std::pair<int, int> cursor() const;  // row and column
  int bells() const { return bells_; }
  // The colours shown now at (row, column).
  Rgb rgbAt(int row, int column) const;

  // `now()` is the latest step, `screenAt(step)` the screen right after it (step 0: before
  // anything was shown).
  Step now() const { return changes_.size(); }
  ScreenImage screenAt(Step step) const;
  // Moves `image` from the screen at step - 1 to the screen at `step`.
  void applyStep(ScreenImage& image, Step step) const;
  // The first step after `after` at which `condition` held; nothing if none did. `condition`
  // is only tried at the steps that changed one of `rowsOfInterest` (every step when the list
  // is empty), which keeps a long history quick to search.
  std::optional<Step> firstStepWhere(Step after, const Condition& condition,
                                     const std::vector<int>& rowsOfInterest = {}) const;

 private:
  struct Change {
    int row;  // 0: the cursor's visibility changed
    ScreenRow cells;
    bool cursorVisible;
  };

  // The sequences fed as this terminal takes them (see feed); an unfinished one is kept for
  // the next feed.
  std::string understood(std::string_view bytes);
  void recordRow(int row);
  void recordCursor(bool visible);
  CellLook readCell(int row, int column) const;
  const Change* latest(int row, Step step) const;

  static int onDamage(VTermRect rect, void* user);
  static int onTermProp(VTermProp prop, VTermValue* value, void* user);
  static int onBell(void* user);
  static void onOutput(const char* bytes, std::size_t length, void* user);
  static int onPushLine(int columns, const VTermScreenCell* cells, void* user);
  static int onUnknownCsi(const char* leader, const long args[], int argcount,
                          const char* intermediates, char command, void* user);

  VTerm* vterm_ = nullptr;
  VTermScreen* vscreen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  VTermParserCallbacks unknown_{};
  AnswerSink answers_;
  Repeat repeat_;
  std::string fed_;
  std::string unfinished_;  // the start of a control sequence the next feed ends
  int rows_ = 0;
  int columns_ = 0;
  bool cursorVisible_ = true;
  int bells_ = 0;
  std::vector<std::pair<int, int>> sizeRequests_;
  std::vector<std::string> scrollback_;
  std::vector<Change> changes_;              // step n is changes_[n - 1]
  std::vector<std::vector<Step>> rowSteps_;  // per row (0: the cursor), the steps that changed it
};

}  // namespace blackjack::e2e
