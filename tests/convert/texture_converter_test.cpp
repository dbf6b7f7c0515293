/*
 * Converts small maps with the texture verb and checks the resulting image both as raw bytes and
 * through the globe that draws it. MapColour gives each position its own mix, so direction and
 * placement can be told from the colours. The output is a 768-byte palette and then 320x200 pixels
 * of one byte, with the map in the top left corner and entry 0 around it.
 */
#include "convert/texture_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "scenes3d/globe.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::Rgb;
using testing::TempDir;

// A map whose colour follows longitude and latitude.
Rgb MapColour(int x, int y) {
  // Made for a map 600 wide: red climbs from 0 at the left edge to 255 at x = 599, green grows
  // downwards, and blue changes every 30 columns.
  return {static_cast<std::uint8_t>(x * 255 / 599),
          static_cast<std::uint8_t>(40 + y / 2),
          static_cast<std::uint8_t>((x / 30) % 2 ? 200 : 30)};
}

TEST(TextureConverterTest, ShowMeasuresTheSizeItPrinted) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "map.png", 600, 300, MapColour);
  const auto run =
      testing::RunConvertWith({"texture", (dir.path() / "map.png").string(),
                               (dir.path() / "EARTH3.IMG").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  // A 600x300 map is exactly twice as wide as high, so no warning may appear.
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find("the globe measures width 296, height 148, radius 74"),
            std::string::npos)
      << run.out;

  testing::TestDisplay t(dir.path());
  // LoadGlobeTexture takes no file name, so the output above has to be called EARTH3.IMG. The
  // globe measures the picture for itself and must arrive at the numbers that the converter
  // printed.
  Globe globe(t.display);
  globe.LoadGlobeTexture();
  EXPECT_EQ(globe.texture_width(), 296);
  EXPECT_EQ(globe.texture_height(), 148);
  EXPECT_EQ(globe.globe_radius(), 74);
  // The globe draws whole where the gift box puts it.
  globe.DrawGlobe(154, 104, 296, -30);
}

TEST(TextureConverterTest,
     UsesNeitherTheFrameColourNorTheClosingScenesEntries) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "map.png", 600, 300, MapColour);
  ASSERT_EQ(
      testing::RunConvertWith({"texture", (dir.path() / "map.png").string(),
                               (dir.path() / "E.IMG").string()})
          .code,
      0);
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir.path() / "E.IMG");
  ASSERT_EQ(file.size(), 768u + 64000u);
  const std::uint8_t* pixels = file.data() + 768;
  for (int v = 0; v < 200; ++v) {
    for (int u = 0; u < 320; ++u) {
      const int entry = pixels[v * 320 + u];
      // The map fills one column and one row more than the measured 296x148. Inside it entries 0
      // and 250 to 255 must not occur, and outside it only 0 may.
      if (u < 297 && v < 149) {
        ASSERT_GE(entry, 1) << u << "," << v;
        ASSERT_LE(entry, 249) << u << "," << v;
      } else {
        ASSERT_EQ(entry, 0) << u << "," << v;
      }
    }
    // The spin wraps from column 296 to column 0.
    if (v < 149) {
      // Column 296 repeats column 0, so no seam shows when the globe turns past the edge.
      ASSERT_EQ(pixels[v * 320], pixels[v * 320 + 296]);
    }
  }
  EXPECT_EQ(testing::ShownColour(file, 0), (Rgb{0, 0, 0}));
  // Longitude runs left to right: red rises across the map.
  EXPECT_LT(testing::ShownColour(file, pixels[74 * 320 + 10]).r,
            testing::ShownColour(file, pixels[74 * 320 + 280]).r);
}

TEST(TextureConverterTest, MapThatIsNotTwiceAsWideAsHighIsWarnedOf) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "square.png", 300, 300, MapColour);
  const auto run =
      testing::RunConvertWith({"texture", (dir.path() / "square.png").string(),
                               (dir.path() / "E.IMG").string()});
  // An odd shape is only warned of, with the source's own size in the message, and the map is
  // still converted.
  EXPECT_EQ(run.code, 0);
  EXPECT_NE(run.err.find("is 300x300, not twice as wide as high"),
            std::string::npos)
      << run.err;
}

}  // namespace
}  // namespace yule
