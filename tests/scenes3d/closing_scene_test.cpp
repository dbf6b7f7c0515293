#include "scenes3d/closing_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/halt.h"
#include "scenes3d/texture_fixture.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::ColumnCoded;
using testing::FixturePalette;
using testing::FramedTexture;
using testing::PictureFile;
using testing::TempDir;
using testing::TestDisplay;
using testing::TestMachine;

// Every presented frame that differs from the one before it.
struct Shown {
  std::int64_t refresh;
  Nanos time;
  std::unique_ptr<Page> pixels;
  PaletteTable dac;
};

// The closing scene on a test display over a folder with a column-coded
// texture (radius 74 unless told), recording what the display showed.
struct ClosingRig {
  explicit ClosingRig(int texture_height = 148)
      : td(Folder(dir, texture_height)), scene(td.display) {
    td.font.LoadRomFont();
    td.machine.front_end.set_frame_observer([this](const Frame& frame) {
      if (!frame.changed()) return;
      shown.push_back({frame.refresh, frame.time,
                       std::make_unique<Page>(frame.picture.pixels),
                       frame.picture.dac});
    });
  }
  static const std::filesystem::path& Folder(const TempDir& dir, int height) {
    dir.Write(Globe::kTextureFile,
              PictureFile(*FramedTexture(100, height, ColumnCoded)));
    return dir.path();
  }

  // Runs the scene, then one more refresh so that its last picture is shown.
  void Run() {
    scene.RunClosingScene();
    end = td.platform.now();
    td.platform.Delay(20);
  }
  Nanos SceneTime(std::string_view name) const {
    for (const auto& [scene_name, at] : td.machine.front_end.scenes()) {
      if (scene_name == name) return at;
    }
    ADD_FAILURE() << "no scene " << name;
    return 0;
  }
  // The shown frames whose pixels differ from the frame shown before them.
  std::vector<const Shown*> PixelChanges() const {
    std::vector<const Shown*> changes;
    const Page blank{};
    const Page* previous = &blank;
    for (const Shown& s : shown) {
      if (*s.pixels != *previous) changes.push_back(&s);
      previous = s.pixels.get();
    }
    return changes;
  }

  TempDir dir;
  TestDisplay td;
  ClosingScene scene;
  std::vector<Shown> shown;
  Nanos end = 0;
};

// "Merry Christmas!" at (80, 40) on a blank page, in colour 250.
Page GreetingAlone() {
  TestDisplay td;
  td.font.LoadRomFont();
  td.font.DrawText("Merry Christmas!", 80, 40, 250);
  return td.platform.VideoMemory();
}

bool ShowsGreeting(const Page& page) {
  static const Page text = GreetingAlone();
  for (int i = 0; i < kPageSize; ++i) {
    if (text[i] == 250 && page[i] != 250) return false;
  }
  return true;
}

std::vector<int> Entry(const PaletteTable& dac, int entry) {
  return {dac[entry * 3], dac[entry * 3 + 1], dac[entry * 3 + 2]};
}

TEST(ClosingSceneTest, DrawsThe193BoxFramesOnePerRefresh) {
  ClosingRig rig;
  rig.Run();
  std::vector<std::int64_t> box_frames;
  for (const Shown* s : rig.PixelChanges()) {
    if (ShowsGreeting(*s->pixels)) break;
    box_frames.push_back(s->refresh);
  }
  ASSERT_FALSE(box_frames.empty());
  // Frames 21 to 38 repeat frame 20 (the box has stopped turning, the lid
  // not started) and frame 88 repeats 87 (the lid is open, the walls and
  // the globe start with frame 89), so they show no change.
  const std::int64_t first = box_frames.front();
  std::vector<std::int64_t> expected;
  for (int k = 0; k <= 20; ++k) expected.push_back(first + k);
  for (int k = 39; k <= 87; ++k) expected.push_back(first + k);
  for (int k = 89; k <= 192; ++k) expected.push_back(first + k);
  EXPECT_EQ(box_frames, expected);
  EXPECT_EQ(rig.scene.box().frame(), 193);
}

TEST(ClosingSceneTest, WritesTheGreetingOverTheLastBoxFrameThenZoomsAndFades) {
  ClosingRig rig;
  rig.Run();
  const Nanos greeting = rig.SceneTime("greeting");
  const std::vector<const Shown*> changes = rig.PixelChanges();
  const auto after =
      std::find_if(changes.begin(), changes.end(),
                   [](const Shown* s) { return ShowsGreeting(*s->pixels); });
  ASSERT_NE(after, changes.begin());
  ASSERT_NE(after, changes.end());
  const Page& last_box = *(*(after - 1))->pixels;
  const Page& with_text = *(*after)->pixels;

  // The greeting in entry 250, red, over the last box frame.
  const Page text = GreetingAlone();
  for (int i = 0; i < kPageSize; ++i) {
    ASSERT_EQ(with_text[i], text[i] == 250 ? 250 : last_box[i]) << i;
  }
  EXPECT_EQ(Entry((*after)->dac, 250), (std::vector<int>{63, 0, 0}));

  // Then 15 zoom frames 100 ms apart, the first one the captured screen one
  // pixel to the left, column 319 untouched.
  const std::vector<const Shown*> zoom(after + 1, changes.end());
  ASSERT_EQ(zoom.size(), 15u);
  EXPECT_GE(zoom[0]->time - greeting, 500 * kMillisecond);
  for (std::size_t i = 1; i < zoom.size(); ++i) {
    const Nanos gap = zoom[i]->time - zoom[i - 1]->time;
    EXPECT_GE(gap, 100 * kMillisecond - 15 * kMillisecond) << i;
    EXPECT_LE(gap, 100 * kMillisecond + 15 * kMillisecond) << i;
  }
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int source = x < kScreenWidth - 1 ? x + 1 : x;
      ASSERT_EQ((*zoom[0]->pixels)[y * kScreenWidth + x],
                with_text[y * kScreenWidth + source])
          << x << ", " << y;
    }
  }

  // The fade: 63 dimmer palettes after the zoom, the last one black.
  std::vector<const Shown*> fade;
  for (const Shown& s : rig.shown) {
    if (s.time > zoom.back()->time) fade.push_back(&s);
  }
  EXPECT_EQ(fade.size(), 63u);
  ASSERT_FALSE(fade.empty());
  EXPECT_EQ(fade.back()->dac, PaletteTable{});
  EXPECT_EQ(rig.td.palette.Palette(), PaletteTable{});
  EXPECT_GE(rig.end - zoom.back()->time, 64 * 10 * kMillisecond);

  EXPECT_FALSE(rig.td.screen.pages_open());
  EXPECT_FALSE(rig.td.pictures.has_picture());
  EXPECT_EQ(rig.td.platform.heap().live_blocks(), 1);  // TextureBuffer
}

TEST(ClosingSceneTest, AKeyWaitingAtTheStartLeavesOnlyTheGreeting) {
  ClosingRig rig;
  rig.td.machine.front_end.ScheduleKey(0, BiosKey::Plain('x'));
  rig.Run();
  // No box frame: the screen stays black until the greeting.
  const std::vector<const Shown*> changes = rig.PixelChanges();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_GT(changes[0]->time, rig.SceneTime("greeting"));
  EXPECT_EQ(*changes[0]->pixels, GreetingAlone());
  EXPECT_EQ(rig.td.platform.VideoMemory(), GreetingAlone());
  EXPECT_EQ(rig.scene.box().frame(), 0);
  // The texture's palette with the box colours and the red; no fade.
  PaletteTable expected = FixturePalette();
  for (const auto& [entry, rgb] : std::vector<std::pair<int, std::vector<int>>>{
           {254, {0, 63, 0}}, {255, {0, 43, 0}}, {250, {63, 0, 0}}}) {
    for (int c = 0; c < 3; ++c) {
      expected[entry * 3 + c] = static_cast<std::uint8_t>(rgb[c]);
    }
  }
  EXPECT_EQ(rig.td.platform.dac(), expected);
  // 500 ms after the greeting the scene returns: no capture, no zoom.
  const Nanos after_greeting = rig.end - rig.SceneTime("greeting");
  EXPECT_GE(after_greeting, 500 * kMillisecond);
  EXPECT_LT(after_greeting, 520 * kMillisecond);
  EXPECT_EQ(rig.td.platform.heap().allocations(), 4);  // pages and texture
  EXPECT_EQ(rig.td.platform.heap().live_blocks(), 1);
  EXPECT_FALSE(rig.td.screen.pages_open());
  ASSERT_TRUE(rig.td.platform.KeyPressed());
  EXPECT_EQ(rig.td.platform.ReadKey(), 'x');
}

// The show's own greeting's 16 cells take columns 80 to 237 (the last
// cell's two blank columns aside), centred on 158.5; a title of 24 full
// blocks, 8 lit columns each, centres there too.
TEST(ClosingSceneTest, ACustomGreetingIsCentredWhereTheShowsOwnStands) {
  ClosingRig rig;
  rig.scene.SetGreeting(std::string(24, '\xDB'));
  rig.td.machine.front_end.ScheduleKey(0, BiosKey::Plain('x'));
  rig.Run();
  const Page& page = rig.td.platform.VideoMemory();
  int first = kScreenWidth;
  int last = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (page[y * kScreenWidth + x] != 250) continue;
      first = std::min(first, x);
      last = std::max(last, x);
    }
  }
  EXPECT_EQ(first, 40);
  EXPECT_EQ(last, 277);
}

TEST(ClosingSceneTest, AKeyDuringTheBoxStopsItAndSkipsTheZoom) {
  ClosingRig rig;
  rig.td.machine.front_end.ScheduleKey(kSecond, BiosKey::Plain(' '));
  rig.Run();
  const int frames = rig.scene.box().frame();
  EXPECT_GT(frames, 0);
  EXPECT_LT(frames, 193);
  EXPECT_EQ(rig.td.platform.heap().allocations(), 4);
  EXPECT_NE(Entry(rig.td.platform.dac(), 250), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(rig.td.platform.KeyPressed());
}

TEST(ClosingSceneTest, ATextureTooShortForAGlobeFadesWithoutAZoom) {
  ClosingRig rig(1);
  ASSERT_NO_THROW(rig.Run());
  EXPECT_EQ(rig.scene.globe().globe_radius(), 0);
  EXPECT_EQ(rig.scene.box().frame(), 193);
  EXPECT_EQ(rig.td.platform.heap().allocations(), 4);
  EXPECT_EQ(rig.td.platform.dac(), PaletteTable{});
}

TEST(ClosingSceneTest, ThroughTheShowTheTextFollowsHalfASecondAfterTheScene) {
  TempDir dir;
  dir.CopyAllData();
  dir.Write("FINALE.TXT", "Goodbye\r\n");
  TestMachine machine(dir.path());
  machine.front_end.set_scene_observer(
      [&machine](std::string_view scene, Nanos at) {
        if (scene == "letter") {
          machine.front_end.ScheduleKey(at + kSecond, BiosKey::Plain(27));
        }
      });
  EXPECT_EQ(RunShow(*machine.platform), 0);
  EXPECT_EQ(machine.out.str(), "Goodbye\n");
  const auto& scenes = machine.front_end.scenes();
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[scenes.size() - 3].first, "box");
  EXPECT_EQ(scenes[scenes.size() - 2].first, "greeting");
  EXPECT_EQ(scenes.back().first, "end");
  // SceneBreak's key test, then the 500 ms wait before the text mode.
  const Nanos end_to_exit = machine.platform->now() - scenes.back().second;
  EXPECT_GE(end_to_exit, 500 * kMillisecond);
  EXPECT_LT(end_to_exit, 501 * kMillisecond);
  EXPECT_EQ(machine.front_end.mode_changes().back(), false);
  EXPECT_EQ(machine.platform->heap().live_blocks(), 0);
}

}  // namespace
}  // namespace yule
