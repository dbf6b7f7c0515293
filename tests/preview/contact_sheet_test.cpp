// The contact sheet against what yule-render writes of the same show.
#include "preview/contact_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "platform/rom_font_table.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// The pixels of one place of a sheet, row after row.
std::vector<std::uint8_t> Crop(const testing::RgbPng& sheet, int left, int top,
                               int width, int height) {
  std::vector<std::uint8_t> rgb;
  for (int y = top; y < top + height; ++y) {
    const auto row = sheet.rgb.begin() + (y * sheet.width + left) * 3;
    rgb.insert(rgb.end(), row, row + width * 3);
  }
  return rgb;
}

testing::RgbPng ReadPng(const fs::path& path) {
  std::optional<testing::RgbPng> png = testing::ReadRgbPng(path);
  EXPECT_TRUE(png.has_value()) << path;
  return png.value_or(testing::RgbPng{});
}

testing::RgbPng Preview(const fs::path& data, const fs::path& sheet) {
  const testing::RenderRunResult run =
      testing::RunRender(data, {"--preview", sheet.string()});
  EXPECT_EQ(run.code, 0) << run.err;
  return ReadPng(sheet);
}

// The frame of a PNG-folder render of the default show that each moment
// shows, in the moments' order: the first frame with the tree, the last of
// the zoom, the banner's last, the first letter page's last before PgDn,
// the greeting's first, and the text screen.
constexpr std::array<const char*, kMomentCount> kFrames = {
    "000002.png", "000199.png", "001568.png",
    "003270.png", "007581.png", "finale.png"};

TEST(ContactSheetTest, EachPanelIsItsFrameOfARenderPixelForPixel) {
  testing::TempDir dir;
  const testing::RgbPng sheet =
      Preview(testing::DataDir(), dir.path() / "sheet.png");
  const fs::path frames = dir.path() / "frames";
  ASSERT_EQ(
      testing::RunRender(testing::DataDir(), {"--quiet", frames.string() + "/"})
          .code,
      0);
  const std::vector<PanelPlace> places = PlacePanels();
  for (int i = 0; i < kMomentCount; ++i) {
    const PanelPlace& place = places[i];
    const testing::RgbPng frame = ReadPng(frames / kFrames[i]);
    ASSERT_EQ(frame.width, place.width) << kFrames[i];
    ASSERT_EQ(frame.height, place.height) << kFrames[i];
    EXPECT_TRUE(Crop(sheet, place.left, place.top, place.width, place.height) ==
                frame.rgb)
        << MomentLabel(static_cast<Moment>(i)) << " is not " << kFrames[i];
  }
}

// Each label in the ROM font, white, in the strip above its panel.
TEST(ContactSheetTest, EachPanelIsLabelledInTheRomFont) {
  testing::TempDir dir;
  const testing::RgbPng sheet =
      Preview(testing::DataDir(), dir.path() / "sheet.png");
  const std::vector<PanelPlace> places = PlacePanels();
  for (int i = 0; i < kMomentCount; ++i) {
    const std::string_view label = MomentLabel(static_cast<Moment>(i));
    const int top = places[i].top - 20;
    std::string wrong;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < static_cast<int>(label.size()) * 8; ++x) {
        const auto code = static_cast<std::uint8_t>(label[x / 8]);
        const bool ink = (kRomFontTable[code * 16 + y] & (0x80 >> x % 8)) != 0;
        const std::uint8_t level =
            sheet.rgb[((top + y) * sheet.width + places[i].left + x) * 3];
        if (level != (ink ? 0xFF : 0)) wrong = std::to_string(x);
      }
    }
    EXPECT_EQ(wrong, "") << label;
  }
}

}  // namespace
}  // namespace yule
