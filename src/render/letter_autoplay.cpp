#include "render/letter_autoplay.h"

#include <algorithm>
#include <memory>

#include "scenes2d/letter_viewer.h"

namespace yule {
namespace {

constexpr Nanos kPageTime = 4 * kSecond;
// The viewer's page step; a page shows one line more.
constexpr int kPageStep = 14;

}  // namespace

int CountLetterLines(const FileSystem& files, std::string_view name) {
  int error = 0;
  std::unique_ptr<DosFile> file = files.Open(name, &error);
  if (!file) return 0;
  TextReader reader(*file);
  int lines = 0;
  while (!reader.AtEnd() && lines < LetterViewer::kMaxLines) {
    reader.ReadLine(0);
    ++lines;
  }
  return lines;
}

std::vector<std::pair<Nanos, BiosKey>> LetterAutoplay(int line_count) {
  const int last_first = std::max(1, line_count - kPageStep);
  std::vector<std::pair<Nanos, BiosKey>> keys;
  Nanos at = kPageTime;
  for (int first = 1; first < last_first; at += kPageTime) {
    keys.emplace_back(at, BiosKey::Extended(ScanCode::kPgDn));
    first = std::min(first + kPageStep, last_first);
  }
  keys.emplace_back(at, BiosKey::Plain(KeyCode::kEsc));
  return keys;
}

}  // namespace yule
