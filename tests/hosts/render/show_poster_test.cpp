#include "hosts/render/show_poster.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "hosts/render/decoders.h"

namespace yule {
namespace {

const std::filesystem::path kData = YULE_DATA_DIR;

// The README shows what the show draws now: after a change to the show,
// scripts/make-screenshot.sh makes the picture again.
TEST(ShowPosterTest, TheCommittedScreenshotIsWhatTheShowDrawsNow) {
  const std::filesystem::path committed =
      kData.parent_path() / "docs" / "screenshot.png";
  const std::optional<testing::RgbPng> png = testing::ReadRgbPng(committed);
  ASSERT_TRUE(png.has_value()) << committed;
  const RgbPicture fresh = MakeShowPoster(kData);
  ASSERT_EQ(png->width, fresh.width);
  ASSERT_EQ(png->height, fresh.height);
  EXPECT_TRUE(png->rgb == fresh.rgb)
      << "docs/screenshot.png is out of date: run scripts/make-screenshot.sh";
}

TEST(ShowPosterTest, MomentsGoInRowsOfThreeAsTheWindowShowsThem) {
  // The zoom's close-up, at 2x with rows repeated to 4:3.
  const std::array<Nanos, 1> one = {3 * kSecond};
  const RgbPicture single = MakeShowPoster(kData, one);
  EXPECT_EQ(single.width, 640);
  EXPECT_EQ(single.height, 480);
  // 480 rows from 200: output rows 0 to 2 all show screen row 0.
  const auto row = [&](int y) {
    return std::vector<std::uint8_t>(single.rgb.begin() + y * 640 * 3,
                                     single.rgb.begin() + (y + 1) * 640 * 3);
  };
  EXPECT_EQ(row(0), row(2));
  const std::array<Nanos, 4> four = {1 * kSecond, 2 * kSecond, 3 * kSecond,
                                     4 * kSecond};
  const RgbPicture two_rows = MakeShowPoster(kData, four);
  EXPECT_EQ(two_rows.width, 3 * 640 + 2 * 8);
  EXPECT_EQ(two_rows.height, 2 * 480 + 8);
  // The empty place of the second row is black.
  EXPECT_EQ(two_rows.rgb[(700 * two_rows.width + 1900) * 3], 0);
}

}  // namespace
}  // namespace yule
