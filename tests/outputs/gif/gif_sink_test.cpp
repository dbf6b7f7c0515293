/*
 * Feeds small pictures at chosen times to a GifSink, decodes the resulting file with ReadGif and
 * compares image rectangles, delays, colour tables and canvases with values worked out by hand.
 * Each test writes its frames in time order, calls Finish with the end time, and lets the sink go
 * out of scope before the file is read. Delays are in hundredths of a second (cs). Unless a size
 * is given, the 320 by 200 picture becomes 640 by 480, so columns double and rows stretch by 2.4.
 */
#include "outputs/gif/gif_sink.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>

#include "hosts/render/decoders.h"
#include "platform/clock.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::GifImage;
using testing::ReadGif;
using testing::TempDir;

// A screen and DAC to build frames from, each written with the rectangle
// the machine gives it: what changed since the frame before.
struct Drawing : Picture {
  // The 256 colours are all different: entries 64 apart share red and blue but differ by 16 in
  // green. A test can therefore tell from a decoded colour which entry a pixel had.
  Drawing() {
    for (int i = 0; i < 256; ++i) {
      dac[3 * i] = static_cast<std::uint8_t>(i & 63);
      dac[3 * i + 1] = static_cast<std::uint8_t>((i >> 2) & 63);
      dac[3 * i + 2] = static_cast<std::uint8_t>(63 - (i & 63));
    }
  }
  void Write(GifSink& sink, Nanos time) {
    // The first frame has nothing to be compared with, so it covers the whole screen. The
    // comparison must come before `last` is overwritten, or the rectangle would describe no change
    // at all.
    const PixelRect change = written ? ChangedRect(last, *this) : kWholeScreen;
    // This copies the Picture part alone, so a test may go on editing the drawing while `last`
    // keeps what was written.
    last = *this;
    written = true;
    sink.Write(Frame{0, time, *this, change, "tree"});
  }
  Picture last;
  bool written = false;
};

int TotalDelay(const testing::GifSummary& gif) {
  int total = 0;
  for (const GifImage& image : gif.images) total += image.delay;
  return total;
}

TEST(GifSinkTest, FramesHoldTheChangedRectangleAndTheirDelays) {
  TempDir dir;
  const auto path = dir.path() / "a.gif";
  auto picture = std::make_unique<Drawing>();
  {
    GifSink sink(path, 0);
    picture->Write(sink, 0);
    picture->pixels[20 * 320 + 10] = 7;
    picture->pixels[21 * 320 + 12] = 9;
    picture->Write(sink, 100 * kMillisecond);
    picture->pixels[199 * 320 + 319] = 3;
    picture->Write(sink, 254 * kMillisecond);
    sink.Finish(kSecond);
    EXPECT_EQ(sink.frames_written(), 3);
  }
  std::vector<std::vector<std::uint8_t>> canvases;
  auto gif = ReadGif(path, [&](const GifImage&, auto canvas) {
    canvases.emplace_back(canvas.begin(), canvas.end());
  });
  ASSERT_TRUE(gif.has_value());
  EXPECT_EQ(gif->width, 640);
  EXPECT_EQ(gif->height, 480);
  EXPECT_FALSE(gif->loop_extension);
  ASSERT_EQ(gif->images.size(), 3u);
  const GifImage& full = gif->images[0];
  EXPECT_EQ((std::vector<int>{full.left, full.top, full.width, full.height}),
            (std::vector<int>{0, 0, 640, 480}));
  // Columns 10..12 are 20..25 on the GIF; source rows 20..21 are output rows
  // 48 (20 * 2.4 rounded up) to 52.
  const GifImage& second = gif->images[1];
  EXPECT_EQ(
      (std::vector<int>{second.left, second.top, second.width, second.height}),
      (std::vector<int>{20, 48, 6, 5}));
  const GifImage& third = gif->images[2];
  // The last pixel, column 319 of row 199, starts at output column 638 and at row 478 (199 * 2.4 =
  // 477.6, rounded up), which leaves two rows.
  EXPECT_EQ(
      (std::vector<int>{third.left, third.top, third.width, third.height}),
      (std::vector<int>{638, 478, 2, 2}));
  // A delay runs from one rounded time to the next: 0, 100, 254 and 1000 ms become 0, 10, 25 and
  // 100 cs, hence 10, 15 and 75.
  EXPECT_EQ(full.delay, 10);
  EXPECT_EQ(second.delay, 15);
  EXPECT_EQ(third.delay, 75);
  // Disposal 1 leaves an image in place when the next is drawn. The small rectangles depend on
  // that, and so do the checks below, which look for the second image's pixels on the canvas after
  // the third.
  for (const GifImage& image : gif->images) EXPECT_EQ(image.disposal, 1);
  // Colour 7 of the DAC is (7, 1, 56) in 6 bits: 28, 4, 227 in 8 bits.
  const std::uint8_t* pixel = &canvases[2][(48 * 640 + 20) * 3];
  EXPECT_EQ((std::vector<int>{pixel[0], pixel[1], pixel[2]}),
            (std::vector<int>{28, 4, 227}));
  // Output rows 48..50 show source row 20, rows 51..52 source row 21.
  EXPECT_EQ(canvases[2][(50 * 640 + 21) * 3], 28);
  // Red tells the colours apart here: 0 for the untouched colour 0, 28 for colour 7 and 36 for
  // colour 9. Column 20 of row 51 shows source pixel 10 of row 21, which was not changed.
  EXPECT_EQ(canvases[2][(51 * 640 + 20) * 3], 0);
  EXPECT_EQ(canvases[2][(51 * 640 + 25) * 3], 36);
  EXPECT_EQ(canvases[2][(53 * 640 + 25) * 3], 0);
}

TEST(GifSinkTest, DelaysCarryTheirRoundingSoTheTotalIsExact) {
  TempDir dir;
  const auto path = dir.path() / "refresh.gif";
  auto picture = std::make_unique<Drawing>();
  const Nanos origin = 2 * kSecond;
  Nanos end = 0;
  {
    GifSink sink(path, origin);
    for (int k = 0; k < 300; ++k) {
      // A new pixel each time makes each refresh a real change, so no frame is left out for
      // looking like the one before.
      picture->pixels[k] = 1;
      picture->Write(sink, MachineTiming::RefreshInstant(140 + k));
    }
    end = MachineTiming::RefreshInstant(440) + 3 * kMillisecond;
    sink.Finish(end);
  }
  auto gif = ReadGif(path);
  ASSERT_TRUE(gif.has_value());
  // The whole span, counted from the sink's origin, is rounded once to the nearest cs. Rounding
  // each delay by itself would turn 1.43 into 1 and lose about 129 cs over 300 frames.
  const int expected =
      static_cast<int>((end - origin + 5 * kMillisecond) / (10 * kMillisecond));
  EXPECT_EQ(TotalDelay(*gif), expected);
  for (const GifImage& image : gif->images) EXPECT_GE(image.delay, 2);
  // Refreshes 1.43 cs apart: some merge, none is dropped for ever.
  EXPECT_LT(gif->images.size(), 300u);
  // With at least 2 cs an image, the roughly 429 cs leave room for about 214 images. Merging in
  // pairs gives about 150, so falling to 140 would mean that more pictures are lost than the
  // minimum delay demands.
  EXPECT_GT(gif->images.size(), 140u);
}

TEST(GifSinkTest, ACloserChangeReplacesThePictureItFollows) {
  TempDir dir;
  const auto path = dir.path() / "merge.gif";
  auto picture = std::make_unique<Drawing>();
  {
    GifSink sink(path, 0);
    picture->Write(sink, 0);
    picture->pixels[0] = 5;
    picture->Write(sink, 100 * kMillisecond);
    picture->pixels[0] = 6;
    // 100 and 114 ms round to 10 and 11 cs, only 1 cs apart and below the 2 cs minimum. This
    // picture takes over the place of the one before it, whose colour 5 never reaches the file.
    picture->Write(sink, 114 * kMillisecond);
    picture->pixels[1] = 6;
    picture->Write(sink, 200 * kMillisecond);
    sink.Finish(300 * kMillisecond);
  }
  std::vector<std::uint8_t> first_pixels;
  auto gif = ReadGif(path, [&](const GifImage& image, auto canvas) {
    // The third image also has a delay of 10 and a width of 2, so the empty() test is what keeps
    // the second one's canvas. Six bytes are two output pixels, both showing source pixel 0.
    if (image.delay == 10 && first_pixels.empty() && image.width == 2) {
      first_pixels.assign(canvas.begin(), canvas.begin() + 6);
    }
  });
  ASSERT_TRUE(gif.has_value());
  ASSERT_EQ(gif->images.size(), 3u);
  EXPECT_EQ(gif->images[0].delay, 10);
  EXPECT_EQ(gif->images[1].delay, 10);
  EXPECT_EQ(gif->images[2].delay, 10);
  // The picture of 114 ms shows from 100 ms: colour 6 is (6, 1, 57).
  ASSERT_EQ(first_pixels.size(), 6u);
  EXPECT_EQ(first_pixels[0], 24);
  EXPECT_EQ(first_pixels[2], 231);
}

TEST(GifSinkTest, ALookAlikeSnapshotAddsNoFrame) {
  TempDir dir;
  const auto path = dir.path() / "same.gif";
  auto picture = std::make_unique<Drawing>();
  {
    GifSink sink(path, 0);
    picture->Write(sink, 0);
    // An entry no pixel uses, and a pixel moved to an entry of equal colour.
    picture->dac[3 * 200] = 0;
    // Entry 64 starts as (0, 16, 63), so clearing its green makes it equal to entry 0. Pixel 100
    // then has a new index but the same look.
    picture->dac[3 * 64] = 0;
    picture->dac[3 * 64 + 1] = 0;
    picture->dac[3 * 64 + 2] = 63;
    picture->pixels[100] = 64;
    picture->Write(sink, 500 * kMillisecond);
    // A change of the colour that every pixel uses repaints everything.
    picture->dac[0] = 63;
    picture->Write(sink, 700 * kMillisecond);
    sink.Finish(kSecond);
  }
  auto gif = ReadGif(path);
  ASSERT_TRUE(gif.has_value());
  ASSERT_EQ(gif->images.size(), 2u);
  // The frame at 500 ms added no image, so the first one lasts until 700 ms.
  EXPECT_EQ(gif->images[0].delay, 70);
  EXPECT_EQ(gif->images[1].width, 640);
  EXPECT_EQ(gif->images[1].height, 480);
  EXPECT_EQ(gif->images[1].delay, 30);
}

TEST(GifSinkTest, AfterALookAlikeFrameTheChangeIsFromThePictureItKept) {
  TempDir dir;
  const auto path = dir.path() / "kept.gif";
  auto picture = std::make_unique<Drawing>();
  {
    GifSink sink(path, 0);
    picture->Write(sink, 0);
    // An entry no pixel uses changes and comes back: the frame between
    // looks the same, and the one after differs from the first by a pixel.
    const std::uint8_t kept = picture->dac[3 * 200];
    picture->dac[3 * 200] = kept + 1;
    picture->Write(sink, 100 * kMillisecond);
    picture->dac[3 * 200] = kept;
    picture->pixels[10 * kScreenWidth + 10] = 5;
    // Drawing measures this frame's rectangle from the frame before, which added no image. The
    // file still shows the first picture, and from that one a single pixel differs: 2 columns wide
    // at column 20, row 24.
    picture->Write(sink, 200 * kMillisecond);
    sink.Finish(300 * kMillisecond);
  }
  auto gif = ReadGif(path);
  ASSERT_TRUE(gif.has_value());
  ASSERT_EQ(gif->images.size(), 2u);
  EXPECT_EQ(gif->images[0].delay, 20);
  const GifImage& second = gif->images[1];
  EXPECT_EQ((std::vector<int>{second.left, second.top, second.width}),
            (std::vector<int>{20, 24, 2}));
}

TEST(GifSinkTest, AStillLongerThanOneDelayIsSplit) {
  TempDir dir;
  const auto path = dir.path() / "long.gif";
  auto picture = std::make_unique<Drawing>();
  {
    GifSink sink(path, 0);
    picture->Write(sink, 0);
    sink.Finish(1400 * kSecond);
  }
  auto gif = ReadGif(path);
  ASSERT_TRUE(gif.has_value());
  ASSERT_EQ(gif->images.size(), 3u);
  // A GIF delay is a 16-bit number, at most 65535. 1400 s are 140000 cs, split as 65535 + 65535 +
  // 8930. The added images are one transparent pixel wide, so they lengthen the still without
  // changing it.
  EXPECT_EQ(gif->images[0].delay, 65535);
  EXPECT_EQ(gif->images[1].delay, 65535);
  EXPECT_EQ(gif->images[1].width, 1);
  EXPECT_EQ(gif->images[1].transparent, 0);
  EXPECT_EQ(TotalDelay(*gif), 140000);
}

TEST(GifSinkTest, UnchangedPixelsInsideTheRectangleStayTransparent) {
  TempDir dir;
  const auto path = dir.path() / "holes.gif";
  auto picture = std::make_unique<Drawing>();
  {
    GifSink sink(path, 0);
    picture->Write(sink, 0);
    // Two corners of a rectangle change; the pixels between them do not.
    picture->pixels[10 * 320 + 10] = 5;
    picture->pixels[30 * 320 + 50] = 5;
    picture->Write(sink, 100 * kMillisecond);
    sink.Finish(200 * kMillisecond);
  }
  std::vector<std::uint8_t> last;
  auto gif = ReadGif(path, [&](const GifImage&, auto canvas) {
    last.assign(canvas.begin(), canvas.end());
  });
  ASSERT_TRUE(gif.has_value());
  ASSERT_EQ(gif->images.size(), 2u);
  const GifImage& second = gif->images[1];
  // Source columns 10 to 50 become output columns 20 to 101, 82 in all, and row 10 starts at 24.
  EXPECT_EQ((std::vector<int>{second.left, second.top, second.width}),
            (std::vector<int>{20, 24, 82}));
  EXPECT_GE(second.transparent, 0);
  // Colour 5 is (5, 1, 58): 20, 4, 235 in 8 bits; the middle keeps colour
  // 0, (0, 0, 63).
  EXPECT_EQ(last[(24 * 640 + 20) * 3], 20);
  EXPECT_EQ(last[(72 * 640 + 100) * 3 + 2], 235);
  // Output row 48, column 60 is source row 20, column 30: inside the rectangle, but never changed.
  EXPECT_EQ(last[(48 * 640 + 60) * 3 + 2], 255);
  EXPECT_EQ(last[(48 * 640 + 60) * 3], 0);
}

TEST(GifSinkTest, ANewPaletteBringsItsOwnTableAndTheLoopRepeats) {
  TempDir dir;
  const auto path = dir.path() / "fade.gif";
  auto picture = std::make_unique<Drawing>();
  // 251 colours are in use, which leaves five entries of a 256-colour table free.
  for (int i = 0; i < kPageSize; ++i) picture->pixels[i] = i % 251;
  {
    GifSink sink(path, GifSink::Options{0, OutputSize(1), true});
    picture->Write(sink, 0);
    // Ten rows of many colours: the first palette serves them.
    for (int i = 0; i < 3200; ++i) picture->pixels[i] = (i + 3) % 251;
    picture->Write(sink, 100 * kMillisecond);
    // Colour 7 changes: every pixel of that colour is repainted.
    picture->dac[3 * 7] = 0;
    picture->Write(sink, 200 * kMillisecond);
    sink.Finish(400 * kMillisecond);
  }
  std::vector<std::uint8_t> last;
  auto gif = ReadGif(path, [&](const GifImage&, auto canvas) {
    last.assign(canvas.begin(), canvas.end());
  });
  ASSERT_TRUE(gif.has_value());
  EXPECT_TRUE(gif->loop_extension);
  EXPECT_EQ(gif->width, 320);
  EXPECT_EQ(gif->height, 240);
  ASSERT_EQ(gif->images.size(), 3u);
  EXPECT_FALSE(gif->images[0].local_palette);
  EXPECT_FALSE(gif->images[1].local_palette);
  EXPECT_TRUE(gif->images[2].local_palette);
  // Pixel 4 of row 0 has colour 7, now (0, 1, 56); pixel 5 keeps colour 8,
  // (8, 2, 55).
  EXPECT_EQ(last[4 * 3], 0);
  EXPECT_EQ(last[4 * 3 + 2], 227);
  EXPECT_EQ(last[5 * 3], 32);
}

TEST(GifSinkTest, AFolderThatCannotBeWrittenIsReported) {
  TempDir dir;
  try {
    // The parent folder does not exist, and the constructor itself must throw, before a frame is
    // written.
    GifSink sink(dir.path() / "missing" / "x.gif", 0);
    FAIL() << "no error";
  } catch (const RenderError& error) {
    EXPECT_NE(error.message.find("x.gif"), std::string::npos) << error.message;
  }
}

}  // namespace
}  // namespace yule
