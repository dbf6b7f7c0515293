#include "sequence/titles.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/halt.h"
#include "scenes2d/greetings_banner.h"
#include "scenes3d/closing_scene.h"

namespace yule {
namespace {

// Two titles and their line ends fit many times over; a longer file is
// refused as too long for its first title anyway.
constexpr std::size_t kMostRead = 256;
constexpr std::uint8_t kCr = 13;
constexpr std::uint8_t kLf = 10;
constexpr std::uint8_t kCtrlZ = 26;

// The lines of the text up to a Ctrl-Z, at most two, and at least one.
std::vector<std::string> TitleLines(std::span<const std::uint8_t> text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size() && text[i] != kCtrlZ; ++i) {
    if (text[i] == kCr || text[i] == kLf) {
      if (text[i] == kCr && i + 1 < text.size() && text[i + 1] == kLf) ++i;
      if (lines.size() == 2) break;
      lines.emplace_back();
      continue;
    }
    lines.back() += static_cast<char>(text[i]);
  }
  return lines;
}

// A line's title: the line without the spaces at its end, which would only
// push the banner off centre; none when nothing is left, so that the show
// keeps its own.
std::optional<std::string> Title(std::string line) {
  line.erase(line.find_last_not_of(' ') + 1);
  if (line.empty()) return std::nullopt;
  return line;
}

// The title counted as the show draws it, a character a byte, and quoted in
// the same characters.
void CheckLength(Platform& platform, const std::string& title, std::size_t most,
                 const char* what) {
  if (title.size() <= most) return;
  platform.RuntimeError(
      kRangeCheck, Titles::kFileName,
      std::string(what) + " \"" + title + "\" is " +
          std::to_string(title.size()) +
          " characters long in code page 437, more than the " +
          std::to_string(most) + " it has room for");
}

}  // namespace

Titles ReadTitles(Platform& platform) {
  int error = 0;
  std::unique_ptr<DosFile> file =
      platform.files().Open(Titles::kFileName, &error);
  if (!file) {
    if (error == kFileNotFound) return {};
    platform.RuntimeError(error, Titles::kFileName);
  }
  std::array<std::uint8_t, kMostRead + 1> bytes{};
  const std::size_t got = file->Read(bytes);
  platform.HaltOnReadError(*file);
  const std::vector<std::string> lines =
      TitleLines(std::span<const std::uint8_t>(bytes.data(), got));
  Titles titles;
  titles.banner = Title(lines[0]);
  if (lines.size() > 1) titles.greeting = Title(lines[1]);
  if (titles.banner) {
    CheckLength(platform, *titles.banner, GreetingsBanner::kMaxTextLength,
                "the banner's title");
  }
  if (titles.greeting) {
    CheckLength(platform, *titles.greeting, ClosingScene::kMaxGreetingLength,
                "the closing greeting");
  }
  return titles;
}

}  // namespace yule
