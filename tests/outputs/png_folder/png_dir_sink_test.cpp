#include "outputs/png_folder/png_dir_sink.h"

#include <gtest/gtest.h>

#include <memory>

#include "hosts/render/decoders.h"
#include "platform/clock.h"
#include "png/indexed_png.h"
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
      picture->pixels[k * 1000] = static_cast<std::uint8_t>(k + 1);
      picture->dac[3 * k] = static_cast<std::uint8_t>(k);
      sink.Write(Frame{k, MachineTiming::RefreshInstant(k), *picture,
                       kWholeScreen, "tree"});
      std::string error;
      const auto alone = dir.path() / "alone.png";
      ASSERT_TRUE(
          WritePagePng(alone, picture->pixels, picture->dac, 1, 1, &error))
          << error;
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

}  // namespace
}  // namespace yule
