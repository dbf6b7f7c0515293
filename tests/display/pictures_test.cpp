#include "display/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/halt.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestDisplay;
using ZoomRect = Pictures::ZoomRect;

constexpr int kFileSize = 768 + kPageSize;

// A picture file whose palette bytes run 0, 1, ... 255, 0, ... (values above
// 63 included) and whose pixels follow `pixel`.
std::vector<std::uint8_t> PictureFile(
    const std::function<std::uint8_t(int x, int y)>& pixel) {
  std::vector<std::uint8_t> bytes(kFileSize);
  for (int i = 0; i < 768; ++i) bytes[i] = static_cast<std::uint8_t>(i);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      bytes[768 + y * kScreenWidth + x] = pixel(x, y);
    }
  }
  return bytes;
}

std::uint8_t Noise(int x, int y) {
  return static_cast<std::uint8_t>((x * 37 + y * 101 + (x * y) % 13) * 7);
}

std::uint8_t At(const Page& page, int x, int y) {
  return page[y * kScreenWidth + x];
}

// Draws `pixel` on the screen and captures it as the picture to zoom.
void CapturePicture(TestDisplay& t,
                    const std::function<std::uint8_t(int x, int y)>& pixel) {
  Page& video = t.platform.VideoMemory();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x)
      video[y * kScreenWidth + x] = pixel(x, y);
  }
  t.pictures.CaptureScreen();
}

int HaltCode(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramHalt& halt) {
    return halt.code;
  }
  return -1;
}

TEST(PicturesTest, LoadPictureFillsPaletteAndBufferAndUploads) {
  TempDir dir;
  const std::vector<std::uint8_t> file = PictureFile(Noise);
  dir.Write("PIC.IMG", file);
  TestDisplay t(dir.path());
  const Page screen_before = t.platform.VideoMemory();

  t.pictures.LoadPicture("PIC.IMG");

  ASSERT_TRUE(t.pictures.has_picture());
  EXPECT_EQ(t.platform.heap().live_blocks(), 1);
  const PaletteTable& palette = t.palette.Palette();
  for (int i = 0; i < 765; ++i) {
    ASSERT_EQ(palette[i], file[i]) << "palette byte " << i;
    // The DAC keeps six bits of whatever the file held.
    ASSERT_EQ(t.platform.dac()[i], file[i] & 0x3F) << "DAC byte " << i;
  }
  for (int c = 765; c < 768; ++c) {
    EXPECT_EQ(palette[c], 63);
    EXPECT_EQ(t.platform.dac()[c], 63);
  }
  EXPECT_TRUE(std::equal(t.pictures.PictureBuffer()->begin(),
                         t.pictures.PictureBuffer()->end(),
                         file.begin() + 768));
  EXPECT_EQ(t.platform.VideoMemory(), screen_before);
}

TEST(PicturesTest, LongerFileLoadsItsFirstBytes) {
  TempDir dir;
  std::vector<std::uint8_t> file = PictureFile(Noise);
  const std::vector<std::uint8_t> exact = file;
  file.resize(kFileSize + 5000, 0xAB);
  dir.Write("PIC.IMG", file);
  TestDisplay t(dir.path());

  t.pictures.LoadPicture("PIC.IMG");

  EXPECT_TRUE(std::equal(t.pictures.PictureBuffer()->begin(),
                         t.pictures.PictureBuffer()->end(),
                         exact.begin() + 768));
  EXPECT_TRUE(std::equal(t.palette.Palette().begin(),
                         t.palette.Palette().begin() + 765, exact.begin()));
}

TEST(PicturesTest, FileOneByteShortStopsAfterThePaletteUpload) {
  TempDir dir;
  std::vector<std::uint8_t> file = PictureFile(Noise);
  file.pop_back();
  dir.Write("PIC.IMG", file);
  TestDisplay t(dir.path());

  EXPECT_EQ(HaltCode([&] { t.pictures.LoadPicture("PIC.IMG"); }), kReadPastEnd);
  for (int i = 0; i < 765; ++i) {
    ASSERT_EQ(t.platform.dac()[i], file[i] & 0x3F) << "DAC byte " << i;
  }
}

TEST(PicturesTest, FileShorterThanThePaletteStopsAtThePaletteRead) {
  TempDir dir;
  std::vector<std::uint8_t> file = PictureFile(Noise);
  file.resize(700);
  dir.Write("PIC.IMG", file);
  TestDisplay t(dir.path());
  const PaletteTable dac_before = t.platform.dac();

  EXPECT_EQ(HaltCode([&] { t.pictures.LoadPicture("PIC.IMG"); }), kReadPastEnd);
  EXPECT_EQ(t.platform.dac(), dac_before);
}

TEST(PicturesTest, MissingFileIsRuntimeErrorTwoNamingIt) {
  TempDir dir;
  TestDisplay t(dir.path());
  try {
    t.pictures.LoadPicture("TREEPIC.IMG");
    FAIL() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, kFileNotFound);
    EXPECT_EQ(halt.message, "Runtime error 2: TREEPIC.IMG: file not found");
  }
}

TEST(PicturesTest, BufferIsAllocatedBeforeTheFileIsOpened) {
  TempDir dir;
  TestDisplay t(dir.path());
  t.platform.heap().set_allocation_budget(0);
  EXPECT_EQ(HaltCode([&] { t.pictures.LoadPicture("TREEPIC.IMG"); }),
            kHeapOverflow);
}

TEST(PicturesTest, CaptureScreenCopiesVideoMemoryAsOnePagePass) {
  TestDisplay t;
  Page& video = t.platform.VideoMemory();
  for (int i = 0; i < kPageSize; ++i) video[i] = static_cast<std::uint8_t>(i);
  const Nanos before = t.platform.now();

  t.pictures.CaptureScreen();

  EXPECT_EQ(t.platform.now() - before, Platform::kPagePassCost);
  ASSERT_TRUE(t.pictures.has_picture());
  EXPECT_EQ(*t.pictures.PictureBuffer(), video);
  EXPECT_EQ(t.platform.heap().live_blocks(), 1);
}

TEST(PicturesTest, WholePictureFrameShowsTheNextColumnAndKeepsTheLast) {
  TestDisplay t;
  CapturePicture(t, Noise);
  const Page picture = *t.pictures.PictureBuffer();
  Page& video = t.platform.VideoMemory();
  for (int y = 0; y < kScreenHeight; ++y) video[y * kScreenWidth + 319] = 0xEE;
  const Nanos before = t.platform.now();

  t.pictures.ZoomFrame(0, 0, 319, 199);

  EXPECT_EQ(t.platform.now() - before, Platform::kPagePassCost);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < 319; ++x) {
      ASSERT_EQ(At(video, x, y), At(picture, x + 1, y)) << x << "," << y;
    }
    ASSERT_EQ(At(video, 319, y), 0xEE) << "row " << y;
  }
}

TEST(PicturesTest, LastZoomFrameSamplesColumnsAndRowsFallingShort) {
  TestDisplay t;
  CapturePicture(t, [](int x, int) { return static_cast<std::uint8_t>(x); });
  t.pictures.ZoomFrame(214, 84, 291, 131);
  const Page& video = t.platform.VideoMemory();
  for (int y = 0; y < kScreenHeight; ++y) {
    ASSERT_EQ(At(video, 0, y), 214);
    ASSERT_EQ(At(video, 318, y), 288 & 0xFF);
  }

  CapturePicture(t, [](int, int y) { return static_cast<std::uint8_t>(y); });
  t.pictures.ZoomFrame(214, 84, 291, 131);
  for (int x = 0; x < 319; ++x) {
    ASSERT_EQ(At(video, x, 0), 84);
    ASSERT_EQ(At(video, x, 199), 130);
  }
}

// Records the rectangle and the emulated time of every zoom frame.
struct ZoomLog {
  explicit ZoomLog(TestDisplay& t) {
    t.pictures.set_zoom_frame_observer([this, &t](const ZoomRect& rect) {
      rects.push_back(rect);
      times.push_back(t.platform.now());
    });
  }
  std::vector<ZoomRect> rects;
  std::vector<Nanos> times;
};

TEST(PicturesTest, OpeningZoomDrawsFifteenFramesTowardsTheTarget) {
  TestDisplay t;
  CapturePicture(t, [](int, int y) { return static_cast<std::uint8_t>(y); });
  Page& video = t.platform.VideoMemory();
  for (int y = 0; y < kScreenHeight; ++y) video[y * kScreenWidth + 319] = 0xEE;
  ZoomLog log(t);
  const Nanos start = t.platform.now();

  t.pictures.ZoomIn(230, 90, 60, 15, 200);

  const std::vector<ZoomRect> expected = {
      {0, 0, 319, 199},    {15, 6, 317, 194},   {30, 12, 315, 189},
      {46, 18, 313, 184},  {61, 24, 311, 179},  {76, 30, 309, 175},
      {92, 36, 307, 170},  {107, 42, 305, 165}, {122, 48, 303, 160},
      {138, 54, 301, 155}, {153, 60, 299, 151}, {168, 66, 297, 146},
      {184, 72, 295, 141}, {199, 78, 293, 136}, {214, 84, 291, 131}};
  EXPECT_EQ(log.rects, expected);
  // Each frame: the key test, the frame's page pass, then the 200 ms wait.
  const Nanos period =
      Platform::kKeyTestCost + Platform::kPagePassCost + 200 * kMillisecond;
  ASSERT_EQ(log.times.size(), 15u);
  for (std::size_t i = 0; i < log.times.size(); ++i) {
    EXPECT_EQ(log.times[i] - start,
              static_cast<Nanos>(i) * period + Platform::kKeyTestCost)
        << "frame " << i;
  }
  EXPECT_EQ(t.platform.now() - start, 15 * period);
  EXPECT_FALSE(t.pictures.has_picture());
  EXPECT_EQ(t.platform.heap().live_blocks(), 0);
  // The last frame stays: its top row is source row 84; column 319 is kept.
  EXPECT_EQ(At(video, 100, 0), 84);
  for (int y = 0; y < kScreenHeight; ++y) ASSERT_EQ(At(video, 319, y), 0xEE);
}

TEST(PicturesTest, KeyWaitingAtTheStartDrawsNothingAndStaysUnread) {
  TestDisplay t;
  CapturePicture(t, Noise);
  const Page screen_before = t.platform.VideoMemory();
  t.machine.front_end.ScheduleKey(0, BiosKey::Plain(27));
  ZoomLog log(t);

  t.pictures.ZoomIn(230, 90, 60, 15, 200);

  EXPECT_TRUE(log.rects.empty());
  EXPECT_EQ(t.platform.VideoMemory(), screen_before);
  EXPECT_FALSE(t.pictures.has_picture());
  EXPECT_EQ(t.platform.heap().live_blocks(), 0);
  ASSERT_TRUE(t.platform.KeyPressed());
  EXPECT_EQ(t.platform.ReadKey(), 27);
}

TEST(PicturesTest, KeyDuringTheZoomStopsBeforeTheNextFrame) {
  TestDisplay t;
  CapturePicture(t, [](int, int y) { return static_cast<std::uint8_t>(y); });
  ZoomLog log(t);
  // Frames start at 0, 201 and 402 ms; the key comes in the third wait.
  t.machine.front_end.ScheduleKey(t.platform.now() + 500 * kMillisecond,
                                  BiosKey::Plain('a'));

  t.pictures.ZoomIn(230, 90, 60, 15, 200);

  ASSERT_EQ(log.rects.size(), 3u);
  EXPECT_EQ(log.rects.back(), (ZoomRect{30, 12, 315, 189}));
  EXPECT_EQ(At(t.platform.VideoMemory(), 100, 0), 12);
  EXPECT_EQ(t.platform.heap().live_blocks(), 0);
  ASSERT_TRUE(t.platform.KeyPressed());
  EXPECT_EQ(t.platform.ReadKey(), 'a');
}

TEST(PicturesTest, ZeroStepsDrawNothingWaitNothingAndFree) {
  TestDisplay t;
  CapturePicture(t, Noise);
  ZoomLog log(t);
  const Nanos start = t.platform.now();

  t.pictures.ZoomIn(230, 90, 60, 0, 200);

  EXPECT_TRUE(log.rects.empty());
  EXPECT_EQ(t.platform.now(), start);
  EXPECT_EQ(t.platform.heap().live_blocks(), 0);
}

TEST(PicturesTest, ZeroSizeIsDivisionByZero) {
  TestDisplay t;
  CapturePicture(t, Noise);
  try {
    t.pictures.ZoomIn(230, 90, 0, 15, 200);
    FAIL() << "no halt";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, kDivisionByZero);
    EXPECT_EQ(halt.message.rfind("Runtime error 200", 0), 0u) << halt.message;
  }
}

TEST(PicturesTest, TargetHeightFollowsTheScreenShape) {
  // With 255 steps the last frame's bottom edge is the target's own: the
  // remaining (199 - ty2) div 255 is 0.
  struct Case {
    std::int16_t y;
    std::int16_t size;
    std::int16_t ty2;
  };
  for (const Case& c : {Case{90, 60, 127}, Case{0, 199, 124}, Case{10, 1, 10},
                        Case{0, 8, 5}, Case{3, 24, 18}, Case{99, 160, 199}}) {
    TestDisplay t;
    CapturePicture(t, Noise);
    ZoomLog log(t);
    t.pictures.ZoomIn(0, c.y, c.size, 255, 0);
    ASSERT_EQ(log.rects.size(), 255u);
    EXPECT_EQ(log.rects.back().y2, c.ty2) << "y " << c.y << " size " << c.size;
  }
}

}  // namespace
}  // namespace yule
