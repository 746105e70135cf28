#include "Notice.h"

namespace blackjack::e2e {

ScreenImage noticeScreen(int rows, int columns, const std::vector<std::string>& lines) {
  ScreenImage image(rows, columns, CellLook{});
  for (int row = 1; row <= rows && row <= static_cast<int>(lines.size()); ++row) {
    const std::u32string line = decodeUtf8(lines[row - 1]);
    image.write(row, 1, utf8(line.substr(0, static_cast<std::size_t>(columns))), CellLook{});
  }
  image.setCursorVisible(false);
  return image;
}

}  // namespace blackjack::e2e
