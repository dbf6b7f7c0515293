#ifndef YULE_SCENES2D_LETTER_VIEWER_H_
#define YULE_SCENES2D_LETTER_VIEWER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "platform/dos_file.h"
#include "platform/types.h"

namespace yule {

// The letter, paged with the cursor keys under the falling snow. It draws
// only into the letter page and hands each finished page to the snowfall
// with one block copy into BackgroundPage.
class LetterViewer {
 public:
  static constexpr int kMaxLines = 200;
  static constexpr std::size_t kReadLength = 80;
  static constexpr std::size_t kShownLength = 30;
  static constexpr std::uint8_t kGreen = 2;
  static constexpr std::uint8_t kRed = 4;
  static constexpr std::int16_t kLeft = 5;
  static constexpr int kLinePitch = 12;
  // A page shows kPageStep + 1 lines; a page step moves kPageStep lines.
  static constexpr std::uint8_t kPageStep = 14;

  explicit LetterViewer(Display& display);
  LetterViewer(const LetterViewer&) = delete;
  LetterViewer& operator=(const LetterViewer&) = delete;

  void SetLetterColours();
  // Loads the letter and runs the key loop until a key code 27; renders into
  // letter_page. The pages must be open.
  void RunLetterViewer(std::string_view file_name, Page& letter_page);

  // The letter's lines as the viewer loads them: at most kMaxLines, each
  // read up to kReadLength bytes and shown up to kShownLength.
  static std::vector<std::string> ReadLetterLines(DosFile& file);
  // The first line shown after the extended key `scan` on a letter of
  // `line_count` lines; keys without a move keep `first_line`.
  static std::uint8_t NextFirstLine(std::uint8_t first_line, std::uint8_t scan,
                                    std::int16_t line_count);

  void LoadLetter(std::string_view file_name);
  void RenderLetterPage(Page& letter_page, std::uint8_t first_line);
  void DrawLetterLine(Page& letter_page, std::string_view text, std::int16_t x,
                      std::int16_t y) const;

  std::int16_t letter_line_count() const { return letter_line_count_; }
  // Line `number` (1 .. 200) of the letter; empty past the letter's end.
  std::string_view LetterLine(int number) const;

  // What the last render showed, and how many renders there were.
  std::uint8_t rendered_first_line() const { return rendered_first_line_; }
  int renders() const { return renders_; }

 private:
  Display& display_;
  std::array<std::string, kMaxLines> letter_lines_;
  std::int16_t letter_line_count_ = 0;
  std::uint8_t rendered_first_line_ = 0;
  int renders_ = 0;
};

}  // namespace yule

#endif  // YULE_SCENES2D_LETTER_VIEWER_H_
