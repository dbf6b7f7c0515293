#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "hosts/headless/headless_front_end.h"
#include "platform/folder_source.h"
#include "platform/platform.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

constexpr int kPictureFileSize = 768 + kPageSize;
constexpr char kFinale[] = "Merry\r\n";

// Notes whether the machine was in graphics mode when the first character
// of the error report was written.
class ModeProbe : public std::stringbuf {
 public:
  const Platform* platform = nullptr;
  std::optional<bool> graphics_at_write;

 protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    Note();
    return std::stringbuf::xsputn(s, n);
  }
  int_type overflow(int_type c) override {
    Note();
    return std::stringbuf::overflow(c);
  }

 private:
  void Note() {
    if (!graphics_at_write) graphics_at_write = platform->graphics_mode();
  }
};

// The show on a headless machine whose error stream is probed.
struct ProbedShow {
  explicit ProbedShow(const std::filesystem::path& dir)
      : files(dir), err(&probe) {
    PlatformOptions options;
    options.files = &files;
    options.time_limit = 10 * 60 * kSecond;
    options.out = &out;
    options.err = &err;
    platform = std::make_unique<Platform>(front_end, options);
    probe.platform = platform.get();
  }

  FolderSource files;
  HeadlessFrontEnd front_end;
  ModeProbe probe;
  std::ostringstream out;
  std::ostream err;
  std::unique_ptr<Platform> platform;
};

std::vector<std::uint8_t> PictureBytes(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i < 768 ? i % 64 : i * 31);
  }
  return bytes;
}

TEST(OpeningShowTest, BadTreePictureEndsWithTheTimerUnhookedOnTheTextScreen) {
  struct Case {
    const char* name;
    std::optional<std::size_t> size;  // none: no file
    int code;
  };
  for (const Case& c : {Case{"missing", std::nullopt, 2}, Case{"empty", 0, 100},
                        Case{"shorter than the palette", 700, 100},
                        Case{"one byte short", kPictureFileSize - 1, 100}}) {
    TempDir dir;
    dir.Write("FINALE.TXT", kFinale);
    if (c.size) dir.Write("TREEPIC.IMG", PictureBytes(*c.size));
    ProbedShow show(dir.path());
    Platform& platform = *show.platform;

    EXPECT_EQ(RunShow(platform), c.code) << c.name;
    ASSERT_EQ(platform.console().errors().size(), 1u) << c.name;
    const std::string& line = platform.console().errors()[0];
    EXPECT_EQ(line.rfind("Runtime error " + std::to_string(c.code), 0), 0u)
        << line;
    EXPECT_NE(line.find("TREEPIC.IMG"), std::string::npos) << line;
    EXPECT_EQ(show.probe.graphics_at_write, false) << c.name;
    EXPECT_FALSE(platform.graphics_mode()) << c.name;
    EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler()) << c.name;
    EXPECT_EQ(platform.heap().live_blocks(), 0) << c.name;
    EXPECT_EQ(show.out.str(), "") << c.name;
  }
}

TEST(OpeningShowTest, LongerTreePictureLoadsAndZooms) {
  TempDir dir;
  dir.Write("FINALE.TXT", kFinale);
  std::vector<std::uint8_t> file = PictureBytes(kPictureFileSize + 1000);
  dir.Write("TREEPIC.IMG", file);
  ProbedShow show(dir.path());
  Platform& platform = *show.platform;
  std::optional<PaletteTable> dac_in_zoom;
  show.front_end.set_frame_observer([&](const Frame& frame) {
    if (frame.time > 500 * kMillisecond && !dac_in_zoom)
      dac_in_zoom = frame.picture.dac;
  });
  // Esc during the zoom quits at the following scene break.
  show.front_end.ScheduleKey(kSecond, BiosKey::Plain(27));

  EXPECT_EQ(RunShow(platform), 0);

  EXPECT_TRUE(platform.console().errors().empty());
  EXPECT_EQ(show.out.str(), "Merry\n");
  ASSERT_TRUE(dac_in_zoom);
  for (int i = 0; i < 765; ++i) ASSERT_EQ((*dac_in_zoom)[i], file[i]);
  for (int i = 765; i < 768; ++i) ASSERT_EQ((*dac_in_zoom)[i], 63);
  ASSERT_EQ(show.front_end.scenes().size(), 1u);
  EXPECT_EQ(show.front_end.scenes()[0].first, "tree");
  EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
  EXPECT_EQ(platform.heap().live_blocks(), 0);
}

TEST(OpeningShowTest, QuitDuringTheOutlineEndsAfterTheOpening) {
  TempDir dir;
  dir.Write("FINALE.TXT", kFinale);
  dir.Write("TREEPIC.IMG", PictureBytes(kPictureFileSize));
  ProbedShow show(dir.path());
  Platform& platform = *show.platform;
  std::optional<Nanos> outline_start;
  show.front_end.set_scene_observer([&](std::string_view scene, Nanos time) {
    if (scene == "outline") outline_start = time;
  });
  // The zoom takes about three seconds; the outline runs about thirteen.
  show.front_end.ScheduleKey(8 * kSecond, BiosKey::Extended(45));
  std::optional<PaletteTable> last_dac;
  show.front_end.set_frame_observer(
      [&](const Frame& frame) { last_dac = frame.picture.dac; });

  EXPECT_EQ(RunShow(platform), 0);

  ASSERT_TRUE(outline_start);
  EXPECT_LT(*outline_start, 8 * kSecond);
  ASSERT_EQ(show.front_end.scenes().size(), 2u);
  EXPECT_EQ(show.out.str(), "Merry\n");
  EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
  EXPECT_EQ(platform.heap().live_blocks(), 0);
  // Four seconds into the outline the fade has dimmed all but its colour.
  ASSERT_TRUE(last_dac);
  for (int i = 0; i < 768; ++i) {
    const int expected = i == 250 * 3 + 1 ? 63 : 0;
    ASSERT_EQ((*last_dac)[i], expected) << "entry " << i / 3;
  }
}

}  // namespace
}  // namespace yule
