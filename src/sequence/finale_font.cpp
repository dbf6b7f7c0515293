#include "sequence/finale_font.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <tuple>

#include "platform/halt.h"

namespace yule {
namespace {

constexpr std::size_t kTableSize =
    std::tuple_size_v<TextScreen::CharacterTable>;

// Why `got` bytes (one more than the table: a longer file) are no table.
std::string SizeProblem(std::size_t got) {
  const std::string table = "the " + std::to_string(kTableSize) +
                            " bytes of a text-mode font (256 glyphs of 16 "
                            "rows)";
  if (got > kTableSize) return "more than " + table;
  return std::to_string(got) + " bytes, not " + table;
}

}  // namespace

void LoadFinaleFont(Platform& platform) {
  int error = 0;
  std::unique_ptr<DosFile> file =
      platform.files().Open(kFinaleFontFile, &error);
  if (!file) {
    if (error == kFileNotFound) return;
    platform.RuntimeError(error, kFinaleFontFile);
  }
  // One byte more than the table tells a longer file.
  std::array<std::uint8_t, kTableSize + 1> bytes{};
  const std::size_t got = file->Read(bytes);
  platform.HaltOnReadError(*file);
  if (got != kTableSize) {
    platform.RuntimeError(kReadPastEnd, kFinaleFontFile, SizeProblem(got));
  }
  TextScreen::CharacterTable glyphs;
  std::copy(bytes.begin(), bytes.begin() + kTableSize, glyphs.begin());
  platform.LoadTextFont(glyphs);
}

}  // namespace yule
