#include "scenes2d/letter_autoplay.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "scenes2d/letter_viewer.h"

namespace yule {
namespace {

constexpr Nanos kShortestPage = 4 * kSecond;
constexpr Nanos kLongestPage = 30 * kSecond;
constexpr int kWordsPerMinute = 180;

int CountWords(std::string_view line) {
  int words = 0;
  bool in_word = false;
  for (const char c : line) {
    const bool blank = static_cast<unsigned char>(c) <= ' ';
    if (!blank && !in_word) ++words;
    in_word = !blank;
  }
  return words;
}

// The words on the page from `first_line` (counted from 1) at the reading
// rate, within the page's shortest and longest stay.
Nanos ReadingTime(const std::vector<std::string>& letter,
                  std::uint8_t first_line) {
  const std::size_t begin = first_line - 1u;
  const std::size_t end =
      std::min(letter.size(), begin + LetterViewer::kPageStep + 1);
  int words = 0;
  for (std::size_t i = begin; i < end; ++i) words += CountWords(letter[i]);
  return std::clamp(Nanos{words} * 60 * kSecond / kWordsPerMinute,
                    kShortestPage, kLongestPage);
}

}  // namespace

std::vector<std::string> ReadShownLetter(const FileSource& files,
                                         std::string_view name) {
  int error = 0;
  std::unique_ptr<DosFile> file = files.Open(name, &error);
  if (!file) return {};
  return LetterViewer::ReadLetterLines(*file);
}

std::vector<std::pair<Nanos, BiosKey>> LetterAutoplay(
    const std::vector<std::string>& letter, std::optional<Nanos> page_time) {
  const auto lines = static_cast<std::int16_t>(
      std::min<std::size_t>(letter.size(), LetterViewer::kMaxLines));
  std::vector<std::pair<Nanos, BiosKey>> keys;
  Nanos at = 0;
  // Page down as the viewer pages until a page down would not move it.
  for (std::uint8_t first = 1;;) {
    at += page_time.value_or(ReadingTime(letter, first));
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
