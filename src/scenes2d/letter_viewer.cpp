#include "scenes2d/letter_viewer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace yule {

LetterViewer::LetterViewer(Display& display) : display_(display) {}

void LetterViewer::SetLetterColours() {
  display_.palette.SetColor(kRed, 63, 0, 0);
  display_.palette.SetColor(kGreen, 0, 63, 0);
}

std::vector<std::string> LetterViewer::ReadLetterLines(DosFile& file) {
  TextReader reader(file);
  std::vector<std::string> lines;
  while (!reader.AtEnd() && static_cast<int>(lines.size()) < kMaxLines) {
    std::string line = reader.ReadLine(kReadLength);
    if (line.size() > kShownLength) line.resize(kShownLength);
    lines.push_back(std::move(line));
  }
  return lines;
}

void LetterViewer::LoadLetter(std::string_view file_name) {
  // A missing or unreadable file ends the program here, with SnowTick
  // hooked; the halt puts the timer vector back itself.
  std::unique_ptr<DosFile> file = display_.platform.OpenOrHalt(file_name);
  std::vector<std::string> lines = ReadLetterLines(*file);
  display_.platform.HaltOnReadError(*file);
  for (std::string& line : letter_lines_) line.clear();
  std::move(lines.begin(), lines.end(), letter_lines_.begin());
  letter_line_count_ = static_cast<std::int16_t>(lines.size());
}

std::string_view LetterViewer::LetterLine(int number) const {
  if (number < 1 || number > kMaxLines) return {};
  return letter_lines_[number - 1];
}

void LetterViewer::DrawLetterLine(Page& letter_page, std::string_view text,
                                  std::int16_t x, std::int16_t y) const {
  const Font& font = display_.font;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Counted from 1, spaces included: odd positions green, even red.
    const std::uint8_t colour = i % 2 == 0 ? kGreen : kRed;
    const auto code = static_cast<std::uint8_t>(text[i]);
    const int left = x + static_cast<int>(i) * Font::kAdvance;
    for (int r = 0; r < 16; ++r) {
      const int py = y + r;
      if (py < 0 || py >= kScreenHeight) continue;
      const std::uint8_t bits = font.Row(code, r);
      for (int k = 0; k < 8; ++k) {
        const int px = left + k;
        if ((bits & (0x80 >> k)) == 0 || px < 0 || px >= kScreenWidth) {
          continue;
        }
        letter_page[py * kScreenWidth + px] = colour;
      }
    }
  }
}

void LetterViewer::RenderLetterPage(Page& letter_page,
                                    std::uint8_t first_line) {
  Screen& screen = display_.screen;
  screen.FillPage(letter_page, 0);
  std::vector<std::string> shown;
  for (int r = 0; r <= kPageStep; ++r) {
    const std::string_view line = LetterLine(first_line + r);
    DrawLetterLine(letter_page, line, kLeft,
                   static_cast<std::int16_t>(kLinePitch * (r + 1)));
    shown.emplace_back(line);
  }
  display_.platform.NotifyText(shown);
  // The snowfall reads BackgroundPage at every tick. The copy is one block
  // that ends before its charged pass yields, so a tick sees either the old
  // page or the new one whole.
  screen.CopyPage(screen.BackgroundPage(), letter_page);
  rendered_first_line_ = first_line;
  ++renders_;
}

std::uint8_t LetterViewer::NextFirstLine(std::uint8_t first_line,
                                         std::uint8_t scan,
                                         std::int16_t line_count) {
  // Signed 16-bit comparisons of the unsigned 8-bit first line and page size.
  const std::int16_t first = first_line;
  const std::int16_t size = kPageStep;
  const std::int16_t last_start = static_cast<std::int16_t>(line_count - size);
  const auto last_first =
      static_cast<std::uint8_t>(std::max<int>(last_start, 1));
  switch (scan) {
    case ScanCode::kUp:
      return first > 1 ? static_cast<std::uint8_t>(first - 1) : first_line;
    case ScanCode::kDown:
      return first < last_start ? static_cast<std::uint8_t>(first + 1)
                                : first_line;
    case ScanCode::kPgUp:
      return first - size >= 1 ? static_cast<std::uint8_t>(first - size) : 1;
    case ScanCode::kPgDn:
      return first + size <= last_start
                 ? static_cast<std::uint8_t>(first + size)
                 : last_first;
    case ScanCode::kHome:
      return 1;
    case ScanCode::kEnd:
      return last_first;
    default:
      return first_line;
  }
}

void LetterViewer::RunLetterViewer(std::string_view file_name,
                                   Page& letter_page) {
  Platform& platform = display_.platform;
  LoadLetter(file_name);
  std::uint8_t first_line = 1;
  RenderLetterPage(letter_page, first_line);
  // Polled without a pause: the snow moves on from the timer tick, and a
  // run of empty key tests (Platform::kPollingLoopTests) moves the clock
  // straight to the next event.
  for (;;) {
    std::uint8_t code = 0;
    bool extended = false;
    if (platform.KeyPressed()) {
      code = platform.ReadKey();
      if (code == 0) {
        extended = true;
        code = platform.ReadKey();
      }
    }
    if (code == KeyCode::kEnter) {
      extended = true;
      code = ScanCode::kPgDn;
    }
    // Every extended key renders, also one the table does not move by.
    if (extended) {
      first_line = NextFirstLine(first_line, code, letter_line_count_);
      RenderLetterPage(letter_page, first_line);
    }
    // Any code 27 ends the viewer, an extended one after its render.
    if (code == KeyCode::kEsc) return;
  }
}

}  // namespace yule
