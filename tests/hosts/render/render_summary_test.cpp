/*
 * Checks the closing line DescribeRender makes for a video file, a frame folder and a page, and
 * the wording of sizes on its own. Each DescribeRender test first writes files of a chosen length,
 * because the size is not passed in; frame count and duration come from the second argument.
 */
#include "hosts/render/render_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace yule {
namespace {

TEST(RenderSummaryTest, SizesReadAsPeopleReadThem) {
  struct Case {
    std::uintmax_t bytes;
    const char* text;
  };
  // The unit follows the byte count before rounding: 1024 * 1024 - 1 is still under a megabyte, so
  // it reads "1024.0 KB". 48230 / 1024 is 47.1.
  for (const Case& c :
       {Case{0, "0 bytes"}, Case{1023, "1023 bytes"}, Case{1024, "1.0 KB"},
        Case{48'230, "47.1 KB"}, Case{1024 * 1024 - 1, "1024.0 KB"},
        Case{3'565'158, "3.4 MB"}}) {
    EXPECT_EQ(ReadableSize(c.bytes), c.text) << c.bytes;
  }
}

TEST(RenderSummaryTest, AFileIsNamedWithItsSizeAndTheOutputPicture) {
  testing::TempDir dir;
  dir.Write("show.mp4", std::string(2048, 'x'));
  RenderOptions options;
  options.output = dir.path() / "show.mp4";
  options.format = ChooseOutputFormat(options.output.string()).format;
  // Scale 3 makes 320 columns 960 wide, and the 4:3 shape makes that 720 high, not 600.
  options.scale = 3;
  EXPECT_EQ(DescribeRender(options, {4180, 59'640 * kMillisecond}),
            "wrote " + options.output.string() +
                " (2.0 KB, 960x720, 4180 frames, 59.64 s)");
}

TEST(RenderSummaryTest, AFrameFolderCountsItsFilesAtTheScreensSize) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "frames");
  dir.Write("frames/000000.png", std::string(1000, 'x'));
  dir.Write("frames/000007.png", std::string(1000, 'x'));
  // The three files add up to 1000 + 1000 + 48 = 2048 bytes.
  dir.Write("frames/frames.tsv", std::string(48, 'x'));
  RenderOptions options;
  options.output = dir.path() / "frames";
  options.format = ChooseOutputFormat(options.output.string()).format;
  EXPECT_EQ(DescribeRender(options, {2, 100 * kMillisecond}),
            "wrote " + options.output.string() +
                "/ (2.0 KB, 320x200, 2 frames, 0.10 s)");
}

TEST(RenderSummaryTest, APageIsNamedWithItsSize) {
  testing::TempDir dir;
  dir.Write("show.html", std::string(3000, 'x'));
  RenderOptions options;
  options.output = dir.path() / "show.html";
  options.format = ChooseOutputFormat(options.output.string()).format;
  // A page's line has no picture size, frames or duration, so the second argument stays empty.
  EXPECT_EQ(DescribeRender(options, {}),
            "wrote " + options.output.string() +
                " (2.9 KB, a page that plays the show in a browser)");
}

}  // namespace
}  // namespace yule
