/*
 * Feeds a program's output to libvterm and keeps a history of the screen. Bytes pass through a
 * filter that rewrites a few control sequences, then libvterm calls back for damaged cells, the
 * cursor, bells, scrolled lines and answers. A callback that finds a row or the cursor's
 * visibility changed appends one entry to a shared list, and the entry's position is its step
 * number. A per-row index of steps lets a past screen be rebuilt without replaying the whole list.
 */
#include "Emulator.h"

#include <algorithm>

namespace blackjack::e2e {
namespace {

std::int16_t colourIndex(const VTermColor& colour, bool isForeground) {
  // The default flag is tested first because libvterm stores it beside the colour's type, so a
  // default colour can also pass for an indexed one.
  if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return kDefaultColour;
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return kDirectColour;
}

// xterm's default colours, for the sixteen of the palette.
constexpr std::uint8_t kXtermPalette[16][3] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},  {0, 0, 238}, {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},    {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255}};

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement is not itself replaced.
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// A control sequence as the terminal takes it: `csi` runs from ESC [ to its final byte.
std::string takenAs(std::string csi, Emulator::Repeat repeat) {
  const char final = csi.back();
  // Plain means that nothing but parameters stands between ESC [ and the final byte: ESC [ 3 b is
  // plain, ESC [ ? 3 b is not.
  const bool plain = csi.find_first_not_of("0123456789;:", 2) == csi.size() - 1;
  if (final == 'b' && plain && repeat == Emulator::Repeat::ignored) return {};
  if (final == 'm') {
    // For example 38:2::10:20:30 becomes 38:2:10:20:30, for the foreground and likewise for the
    // background.
    replaceAll(csi, "38:2::", "38:2:");
    replaceAll(csi, "48:2::", "48:2:");
  }
  return csi;
}

// The colour is taken by value because the conversion overwrites it. Red, green and blue of 205,
// 0, 0 give 0xCD0000.
std::int32_t rgbOf(VTermScreen* screen, VTermColor colour, bool isForeground) {
  if (isForeground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return kDefaultColour;
  vterm_screen_convert_color_to_rgb(screen, &colour);
  return colour.rgb.red << 16 | colour.rgb.green << 8 | colour.rgb.blue;
}

}  // namespace

Emulator::Emulator(int rows, int columns, Repeat repeat)
    : repeat_(repeat), rows_(rows), columns_(columns) {
  // Slot 0 is the cursor's and rows count from 1, hence one more than the rows. It is sized before
  // the callbacks are installed, since they index it.
  rowSteps_.resize(rows_ + 1);
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, &Emulator::onOutput, this);
  vscreen_ = vterm_obtain_screen(vterm_);
  callbacks_.damage = &Emulator::onDamage;
  callbacks_.settermprop = &Emulator::onTermProp;
  callbacks_.bell = &Emulator::onBell;
  callbacks_.sb_pushline = &Emulator::onPushLine;
  vterm_screen_set_callbacks(vscreen_, &callbacks_, this);
  unknown_.csi = &Emulator::onUnknownCsi;
  vterm_screen_set_unrecognised_fallbacks(vscreen_, &unknown_, this);
  // Every cell's change is reported at once, so that no state of the screen is skipped.
  vterm_screen_set_damage_merge(vscreen_, VTERM_DAMAGE_CELL);
  // Like xterm: a program that switches to the alternate screen gets one.
  vterm_screen_enable_altscreen(vscreen_, 1);
  vterm_screen_reset(vscreen_, 1);
  VTermState* state = vterm_obtain_state(vterm_);
  for (int index = 0; index < 16; ++index) {
    VTermColor colour;
    const auto& [red, green, blue] = kXtermPalette[index];
    vterm_color_rgb(&colour, red, green, blue);
    vterm_state_set_palette_color(state, index, &colour);
  }
  // Gives each row a first entry to compare later changes with; a row already recorded as it
  // stands adds nothing.
  for (int row = 1; row <= rows_; ++row)
    recordRow(row);
}

Emulator::~Emulator() {
  vterm_free(vterm_);
}

void Emulator::feed(std::string_view bytes) {
  fed_.append(bytes);
  const std::string taken = understood(bytes);
  vterm_input_write(vterm_, taken.data(), taken.size());
}

// Copies ordinary bytes through and holds back a sequence from its ESC until it is complete, so
// one split between two feeds is still rewritten as a whole.
std::string Emulator::understood(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    if (unfinished_.empty()) {
      if (c == '\x1b') {
        unfinished_ = c;
      } else {
        out += c;
      }
      continue;
    }
    if (unfinished_.size() == 1 && c != '[') {
      // Not a control sequence: an escape of another kind, left to libvterm.
      out += unfinished_;
      unfinished_.clear();
      // A second ESC may itself open a control sequence, so it is held in its turn.
      if (c == '\x1b') {
        unfinished_ = c;
      } else {
        out += c;
      }
      continue;
    }
    unfinished_ += c;
    // The bracket after ESC lies in the range of final bytes too, so a sequence can end only from
    // its third byte on.
    if (unfinished_.size() > 2 && c >= 0x40 && c <= 0x7e) {
      out += takenAs(std::move(unfinished_), repeat_);
      unfinished_.clear();
    }
  }
  return out;
}

Emulator::Rgb Emulator::rgbAt(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vscreen_, VTermPos{row - 1, column - 1}, &cell);
  return Rgb{rgbOf(vscreen_, cell.fg, true), rgbOf(vscreen_, cell.bg, false)};
}

void Emulator::resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  // The index grows but never shrinks, so steps of rows cut off remain. It and the sizes are set
  // before libvterm resizes, which can call back into recordRow.
  rowSteps_.resize(std::max<std::size_t>(rowSteps_.size(), rows + 1));
  vterm_set_size(vterm_, rows, columns);
  for (int row = 1; row <= rows_; ++row)
    recordRow(row);
}

std::pair<int, int> Emulator::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.row + 1, position.col + 1};
}

CellLook Emulator::readCell(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(vscreen_, VTermPos{row - 1, column - 1}, &cell);
  CellLook look;
  // An empty cell reads as a space, and only the first code point of a cell is kept.
  look.glyph = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  look.foreground = colourIndex(cell.fg, true);
  look.background = colourIndex(cell.bg, false);
  look.bold = cell.attrs.bold != 0;
  look.blink = cell.attrs.blink != 0;
  look.reverse = cell.attrs.reverse != 0;
  return look;
}

void Emulator::recordRow(int row) {
  ScreenRow cells;
  cells.reserve(columns_);
  for (int column = 1; column <= columns_; ++column)
    cells.push_back(readCell(row, column));
  std::vector<Step>& steps = rowSteps_[row];
  // Damage that leaves the row looking as last recorded makes no step.
  if (!steps.empty() && changes_[steps.back() - 1].cells == cells) return;
  changes_.push_back(Change{row, std::move(cells), cursorVisible_});
  // The change is already appended, so now() is its own number.
  steps.push_back(now());
}

void Emulator::recordCursor(bool visible) {
  if (visible == cursorVisible_) return;
  cursorVisible_ = visible;
  changes_.push_back(Change{0, {}, visible});
  rowSteps_[0].push_back(now());
}

const Emulator::Change* Emulator::latest(int row, Step step) const {
  const std::vector<Step>& steps = rowSteps_[row];
  // Finds the row's last change at or before the step. With steps 3, 7 and 12 and step 9 asked,
  // upper_bound stops at 12, the one before is 7, and the change is changes_[6].
  auto after = std::upper_bound(steps.begin(), steps.end(), step);
  return after == steps.begin() ? nullptr : &changes_[*(after - 1) - 1];
}

ScreenImage Emulator::screenAt(Step step) const {
  std::vector<ScreenRow> rows;
  for (int row = 1; row <= rows_; ++row) {
    const Change* change = latest(row, step);
    rows.push_back(change != nullptr ? change->cells : ScreenRow(columns_));
  }
  ScreenImage image(std::move(rows));
  const Change* cursorChange = latest(0, step);
  image.setCursorVisible(cursorChange == nullptr || cursorChange->cursorVisible);
  return image;
}

void Emulator::applyStep(ScreenImage& image, Step step) const {
  const Change& change = changes_[step - 1];
  if (change.row == 0) {
    image.setCursorVisible(change.cursorVisible);
  } else if (change.row <= image.rowCount()) {
    image.setRow(change.row, change.cells);
  }
}

std::optional<Emulator::Step> Emulator::firstStepWhere(
    Step after, const Condition& condition, const std::vector<int>& rowsOfInterest) const {
  // The full screen is built once and then moved on one change at a time. Steps outside the rows
  // of interest are still applied, so the condition sees a complete screen; row 0 in that list
  // selects cursor changes.
  ScreenImage image = screenAt(after);
  for (Step step = after + 1; step <= now(); ++step) {
    applyStep(image, step);
    const int row = changes_[step - 1].row;
    const bool ofInterest =
        rowsOfInterest.empty() ||
        std::find(rowsOfInterest.begin(), rowsOfInterest.end(), row) != rowsOfInterest.end();
    if (ofInterest && condition(image)) return step;
  }
  return std::nullopt;
}

int Emulator::onDamage(VTermRect rect, void* user) {
  auto* self = static_cast<Emulator*>(user);
  // libvterm counts rows from 0 and leaves end_row out: 4 to 6 records rows 5 and 6.
  for (int row = rect.start_row; row < rect.end_row; ++row)
    self->recordRow(row + 1);
  return 1;
}

int Emulator::onTermProp(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_CURSORVISIBLE) static_cast<Emulator*>(user)->recordCursor(value->boolean);
  return 1;
}

int Emulator::onBell(void* user) {
  ++static_cast<Emulator*>(user)->bells_;
  return 1;
}

void Emulator::onOutput(const char* bytes, std::size_t length, void* user) {
  auto* self = static_cast<Emulator*>(user);
  if (self->answers_) self->answers_(std::string_view(bytes, length));
}

int Emulator::onPushLine(int columns, const VTermScreenCell* cells, void* user) {
  std::u32string line;
  for (int column = 0; column < columns; ++column)
    line += cells[column].chars[0] == 0 ? U' ' : static_cast<char32_t>(cells[column].chars[0]);
  // For a blank line the search gives npos, which plus one wraps to 0, and the whole line is
  // erased.
  line.erase(line.find_last_not_of(U' ') + 1);
  static_cast<Emulator*>(user)->scrollback_.push_back(utf8(line));
  return 1;
}

int Emulator::onUnknownCsi(const char* leader, const long args[], int argcount,
                           const char* intermediates, char command, void* user) {
  const bool plain = (leader == nullptr || *leader == '\0') &&
                     (intermediates == nullptr || *intermediates == '\0');
  // Only a size request is taken: parameters 8, 25, 80 with final t store the pair 25, 80.
  // Returning 0 tells libvterm that the sequence was not handled.
  if (!plain || command != 't' || argcount != 3 || CSI_ARG(args[0]) != 8) return 0;
  static_cast<Emulator*>(user)->sizeRequests_.emplace_back(CSI_ARG(args[1]), CSI_ARG(args[2]));
  return 1;
}

}  // namespace blackjack::e2e
