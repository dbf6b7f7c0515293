#include "outputs/video/video_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "frame/frame_image.h"
#include "hosts/render/decoders.h"
#include "platform/clock.h"
#include "platform/rom_font_table.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::DecodeVideoRgb;
using testing::ReadFileBytes;
using testing::ReadVideo;
using testing::TempDir;

// Refreshes 100 to 399 of a picture that changes at every tenth.
struct Feed {
  Feed() { picture.dac.fill(20); }
  void Into(VideoSink& sink) {
    for (std::int64_t k = 100; k < 400; ++k) {
      PixelRect change = k == 100 ? kWholeScreen : PixelRect{};
      if (k % 10 == 0) {
        picture.pixels[k] = static_cast<std::uint8_t>(k);
        const int x = static_cast<int>(k);
        change = Union(change, PixelRect{x, 0, x + 1, 1});
      }
      sink.Write(
          Frame{k, MachineTiming::RefreshInstant(k), picture, change, "tree"});
    }
    sink.Finish(MachineTiming::RefreshInstant(400));
  }
  Picture picture{};
};

TEST(VideoSinkTest, AtTheDisplaysRateEachChangeLandsOnItsRefresh) {
  TempDir dir;
  for (const auto& [name, format, codec] :
       {std::tuple{"a.mp4", VideoSink::Format::kMp4, "h264"},
        std::tuple{"a.webm", VideoSink::Format::kWebm, "vp9"}}) {
    const auto path = dir.path() / name;
    auto feed = std::make_unique<Feed>();
    std::int64_t frames = 0;
    {
      VideoSink sink(path, VideoSink::Options{format});
      feed->Into(sink);
      frames = sink.frames_written();
    }
    // 30 changes and the last picture once more at the end.
    EXPECT_EQ(frames, 31);
    auto video = ReadVideo(path);
    ASSERT_TRUE(video.has_value()) << name;
    EXPECT_EQ(video->codec, codec);
    EXPECT_EQ(video->pixel_format, "yuv420p");
    EXPECT_EQ(video->width, 640);
    EXPECT_EQ(video->height, 480);
    ASSERT_EQ(video->times.size(), 31u) << name;
    // Change n at refresh 100 + 10 n, counted from the first: WebM keeps
    // milliseconds, MP4 the refresh exactly.
    const double tolerance = format == VideoSink::Format::kMp4 ? 1e-7 : 6e-4;
    for (int n = 0; n < 30; ++n) {
      EXPECT_NEAR(video->times[n] - video->times[0],
                  10 * n * 359200.0 / 25175000.0, tolerance)
          << name << " change " << n;
    }
    EXPECT_NEAR(video->times[30] - video->times[0], 300 * 359200.0 / 25175000,
                tolerance);
  }
  // The index comes first, so that playing can start before the download
  // ends.
  const std::string mp4 = ReadFileBytes(dir.path() / "a.mp4");
  EXPECT_LT(mp4.find("moov"), mp4.find("mdat"));
}

TEST(VideoSinkTest, AFrameRateGivesEvenlySpacedFramesOfThatSize) {
  TempDir dir;
  const auto path = dir.path() / "b.mp4";
  auto feed = std::make_unique<Feed>();
  {
    VideoSink sink(
        path, VideoSink::Options{VideoSink::Format::kMp4, OutputSize(1), 35});
    feed->Into(sink);
  }
  auto video = ReadVideo(path);
  ASSERT_TRUE(video.has_value());
  EXPECT_EQ(video->width, 320);
  EXPECT_EQ(video->height, 240);
  // 300 refreshes are 4.28 s: frames at 0, 1/35, ... up to 4.257 s.
  const double span = 300 * 359200.0 / 25175000;
  ASSERT_EQ(video->times.size(),
            static_cast<std::size_t>(std::ceil(span * 35)));
  for (std::size_t j = 0; j < video->times.size(); ++j) {
    EXPECT_NEAR(video->times[j] - video->times[0], j / 35.0, 1e-6) << j;
  }
}

TEST(VideoSinkTest, TheSameFramesGiveTheSameFile) {
  TempDir dir;
  for (const auto format :
       {VideoSink::Format::kMp4, VideoSink::Format::kWebm}) {
    std::string files[2];
    for (std::string& file : files) {
      const auto path = dir.path() / "same";
      auto feed = std::make_unique<Feed>();
      {
        VideoSink sink(path, VideoSink::Options{format, OutputSize(1)});
        feed->Into(sink);
      }
      file = ReadFileBytes(path);
    }
    EXPECT_GT(files[0].size(), 1000u);
    EXPECT_EQ(files[0], files[1]);
  }
}

// Lines of ROM font text in pure red and pure green on black, the colours
// of the letter's one-pixel strokes.
Page ColouredText() {
  Page page{};
  for (int line = 0; line < 12; ++line) {
    const std::uint8_t colour = line % 2 == 0 ? 1 : 2;
    for (int column = 0; column < 40; ++column) {
      const int glyph = 'A' + (line * 40 + column) % 58;
      for (int row = 0; row < 16; ++row) {
        const std::uint8_t bits = kRomFontTable[glyph * 16 + row];
        for (int bit = 0; bit < 8; ++bit) {
          if (bits & (0x80 >> bit)) {
            page[(line * 16 + row) * kScreenWidth + column * 8 + bit] = colour;
          }
        }
      }
    }
  }
  return page;
}

double Psnr(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  double squares = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const double difference = static_cast<double>(a[i]) - b[i];
    squares += difference * difference;
  }
  return 10 * std::log10(255.0 * 255.0 * a.size() / squares);
}

// A scaler's filter bleeds each stroke's chroma into the black beside it
// (25.5 dB here). The 2x2 means lose only what 4:2:0 must where a block
// straddles two rows of the page (27.1 dB before encoding), and the encoders
// little more.
TEST(VideoSinkTest, OnePixelColouredTextKeepsItsColour) {
  TempDir dir;
  auto picture = std::make_unique<Picture>();
  picture->pixels = ColouredText();
  picture->dac[3] = 63;  // entry 1 red
  picture->dac[7] = 63;  // entry 2 green
  std::vector<std::uint8_t> expected(640 * 480 * 3);
  ASSERT_TRUE(ScaleToRgb(picture->pixels, ExpandPalette(picture->dac),
                         OutputSize(2), expected));
  for (const auto& [name, format, least] :
       {std::tuple{"t.mp4", VideoSink::Format::kMp4, 26.5},
        std::tuple{"t.webm", VideoSink::Format::kWebm, 26.5}}) {
    const auto path = dir.path() / name;
    {
      VideoSink sink(path, VideoSink::Options{format});
      sink.Write(Frame{0, 0, *picture, kWholeScreen, "letter"});
      sink.Finish(MachineTiming::RefreshInstant(10));
    }
    const auto pictures = DecodeVideoRgb(path);
    ASSERT_TRUE(pictures.has_value()) << name;
    ASSERT_FALSE(pictures->empty()) << name;
    EXPECT_GT(Psnr(expected, pictures->front()), least) << name;
  }
}

TEST(VideoSinkTest, AFolderThatCannotBeWrittenIsReported) {
  TempDir dir;
  try {
    VideoSink sink(dir.path() / "missing" / "x.webm",
                   VideoSink::Options{VideoSink::Format::kWebm});
    FAIL() << "no error";
  } catch (const RenderError& error) {
    EXPECT_NE(error.message.find("x.webm: cannot create"), std::string::npos)
        << error.message;
  }
}

}  // namespace
}  // namespace yule
