#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/halt.h"
#include "scenes2d/letter_fixture.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::DataDir;
using testing::NumberedLines;
using testing::TempDir;
using testing::TestMachine;

// Everything the show reads but the letter: the shipped files where they
// exist, small stand-ins where they do not yet.
void WriteShowFilesButTheLetter(const TempDir& dir) {
  const std::string picture(768 + kPageSize, '\0');
  const std::pair<std::string, std::string> files[] = {
      {"TREEPIC.IMG", picture},
      {"EARTH3.IMG", picture},
      {"FINALE.TXT", "Merry\r\nChristmas\r\n"}};
  for (const auto& [name, stand_in] : files) {
    if (std::filesystem::exists(DataDir() / name)) {
      dir.CopyData({name});
    } else {
      dir.Write(name, stand_in);
    }
  }
  if (std::filesystem::exists(DataDir() / "medieval.fnt")) {
    dir.CopyData({"medieval.fnt"});
  }
  std::filesystem::remove(dir.path() / "LETTER.TXT");
}

std::vector<std::string> SceneNames(const HeadlessFrontEnd& front_end) {
  std::vector<std::string> names;
  for (const auto& [name, time] : front_end.scenes()) names.push_back(name);
  return names;
}

TEST(LetterShowTest, MissingLetterEndsWithRuntimeError2AndUnhooksTheSnow) {
  TempDir dir;
  WriteShowFilesButTheLetter(dir);
  TestMachine machine(dir.path());
  Platform& platform = *machine.platform;
  EXPECT_EQ(RunShow(platform), kFileNotFound);
  EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
  EXPECT_FALSE(platform.graphics_mode());
  EXPECT_EQ(
      platform.console().errors(),
      std::vector<std::string>{"Runtime error 2: LETTER.TXT: file not found"});
  EXPECT_NE(machine.err.str().find("Runtime error 2: LETTER.TXT"),
            std::string::npos);
  EXPECT_EQ(machine.out.str(), "");
  ASSERT_FALSE(machine.front_end.scenes().empty());
  EXPECT_EQ(machine.front_end.scenes().back().first, "letter");
  EXPECT_EQ(platform.heap().live_blocks(), 0);
}

TEST(LetterShowTest, EscEndsOnlyTheLetterAndTheShowGoesOn) {
  TempDir dir;
  WriteShowFilesButTheLetter(dir);
  dir.Write("LETTER.TXT", NumberedLines(40));
  TestMachine machine(dir.path());
  Platform& platform = *machine.platform;
  HeadlessFrontEnd& front_end = machine.front_end;
  Nanos letter_start = -1;
  front_end.set_scene_observer([&](std::string_view scene, Nanos at) {
    if (scene != "letter") return;
    letter_start = at;
    front_end.ScheduleKey(at + 2 * kSecond, BiosKey::Extended(0x51));
    front_end.ScheduleKey(at + 3 * kSecond, BiosKey::Plain(27));
  });
  // While the letter is up, one new picture per tick and no other.
  std::int64_t ticks_from = -1;
  std::int64_t ticks_to = -1;
  int changed = 0;
  front_end.set_frame_observer([&](const Frame& frame) {
    if (letter_start < 0 || frame.time < letter_start + kSecond / 2 ||
        frame.time >= letter_start + 5 * kSecond / 2) {
      return;
    }
    if (ticks_from < 0) ticks_from = platform.bios_ticks();
    ticks_to = platform.bios_ticks();
    changed += frame.changed();
  });
  EXPECT_EQ(RunShow(platform), 0);
  std::vector<std::string> names = SceneNames(front_end);
  auto letter = std::find(names.begin(), names.end(), "letter");
  ASSERT_NE(letter, names.end());
  ASSERT_NE(letter + 1, names.end());
  EXPECT_EQ(*(letter + 1), "box");
  EXPECT_EQ(names.back(), "end");
  const Nanos box_start = front_end.scenes()[letter - names.begin() + 1].second;
  EXPECT_GE(box_start - letter_start, 3 * kSecond);
  EXPECT_LT(box_start - letter_start, 3 * kSecond + 100 * kMillisecond);
  // 2 s at 18.2065 Hz; a tick's picture shows a refresh or two after it.
  const std::int64_t ticks = ticks_to - ticks_from;
  EXPECT_TRUE(ticks == 36 || ticks == 37) << ticks;
  EXPECT_GE(changed, ticks - 1);
  EXPECT_LE(changed, ticks + 1);
  EXPECT_NE(machine.out.str(), "");
  EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
  EXPECT_EQ(platform.heap().live_blocks(), 0);
}

}  // namespace
}  // namespace yule
