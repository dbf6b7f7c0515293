#include "scenes2d/letter_autoplay.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "scenes2d/letter_viewer.h"

namespace yule {
namespace {

constexpr Nanos kPageTime = 4 * kSecond;

}  // namespace

int CountLetterLines(const FileSource& files, std::string_view name) {
  int error = 0;
  std::unique_ptr<DosFile> file = files.Open(name, &error);
  if (!file) return 0;
  return static_cast<int>(LetterViewer::ReadLetterLines(*file).size());
}

std::vector<std::pair<Nanos, BiosKey>> LetterAutoplay(int line_count) {
  const auto lines = static_cast<std::int16_t>(
      std::clamp(line_count, 0, LetterViewer::kMaxLines));
  std::vector<std::pair<Nanos, BiosKey>> keys;
  Nanos at = kPageTime;
  // Page down as the viewer pages until a page down would not move it.
  for (std::uint8_t first = 1;; at += kPageTime) {
    const std::uint8_t next =
        LetterViewer::NextFirstLine(first, ScanCode::kPgDn, lines);
    if (next == first) break;
    keys.emplace_back(at, BiosKey::Extended(ScanCode::kPgDn));
    first = next;
  }
  keys.emplace_back(at, BiosKey::Plain(KeyCode::kEsc));
  return keys;
}

}  // namespace yule
