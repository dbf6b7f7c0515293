/*
 * Checks that a folder of PNG frames comes out as if one thread had written it, and that a failed
 * write reaches the caller. Frames go in through Write, and Finish has to return before the files
 * are read. A failure while writing is expected from Finish, as a RenderError.
 */
#include "outputs/png_folder/png_dir_sink.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hosts/render/decoders.h"
#include "platform/clock.h"
#include "png/indexed_png.h"
#include "support/file_size_limit.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// The frames written on the helper threads are the files one thread writes.
TEST(PngDirSinkTest, EachFrameIsTheFileOneThreadWrites) {
  TempDir dir;
  auto picture = std::make_unique<Picture>();
  std::string expected[60];
  {
    PngDirSink sink(dir.path());
    for (int k = 0; k < 60; ++k) {
      // The same picture is edited again straight after each Write. A frame matches its file only
      // if the sink no longer needs the caller's picture once Write returns.
      picture->pixels[k * 1000] = static_cast<std::uint8_t>(k + 1);
      picture->dac[3 * k] = static_cast<std::uint8_t>(k);
      sink.Write(Frame{k, MachineTiming::RefreshInstant(k), *picture,
                       kWholeScreen, "tree"});
      std::string error;
      const auto alone = dir.path() / "alone.png";
      ASSERT_TRUE(
          WritePagePng(alone, picture->pixels, picture->dac, 1, 1, &error))
          << error;
      // alone.png is overwritten in each round, so its bytes are kept in memory.
      expected[k] = ReadFileBytes(alone);
    }
    sink.Finish(MachineTiming::RefreshInstant(60));
    EXPECT_EQ(sink.frames_written(), 60);
  }
  for (int k = 0; k < 60; ++k) {
    EXPECT_EQ(ReadFileBytes(dir.path() / PngDirSink::FileName(k)), expected[k])
        << k;
  }
}

// As on a full disk: the frame's name and the system's reason.
TEST(PngDirSinkTest, AWriteThatFailsSaysWhy) {
  TempDir dir;
  auto picture = std::make_unique<Picture>();
  std::uint32_t noise = 1;  // that no compression makes small
  for (std::uint8_t& pixel : picture->pixels) {
    noise = noise * 1664525 + 1013904223;
    pixel = static_cast<std::uint8_t>(noise >> 24);
  }
  std::string error;
  {
    // Declared before the sink, the limit also outlives it and covers writes made up to its
    // destruction.
    const testing::FileSizeLimit limit(4096);
    PngDirSink sink(dir.path());
    // Write stands outside the try: the error is expected later, from Finish.
    sink.Write(Frame{0, 0, *picture, kWholeScreen, "tree"});
    try {
      sink.Finish(MachineTiming::RefreshInstant(1));
    } catch (const RenderError& failure) {
      error = failure.message;
    }
  }
  EXPECT_EQ(error, (dir.path() / "000000.png").string() + ": File too large");
}

}  // namespace
}  // namespace yule
