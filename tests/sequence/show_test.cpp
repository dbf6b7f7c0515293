#include "sequence/show.h"

#include <gtest/gtest.h>

#include "platform/halt.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestMachine;

// Leaves the letter with Esc a second after it starts.
void EscapeTheLetter(TestMachine& machine) {
  machine.front_end.set_scene_observer(
      [&machine](std::string_view scene, Nanos at) {
        if (scene == "letter") {
          machine.front_end.ScheduleKey(at + kSecond, BiosKey::Plain(27));
        }
      });
}

TEST(ShowTest, PlaysToTheEndAndPrintsTheClosingText) {
  TempDir dir;
  dir.CopyAllData();
  dir.Write("FINALE.TXT", "Merry\r\nChristmas\r\n");
  TestMachine machine(dir.path());
  EscapeTheLetter(machine);
  EXPECT_EQ(RunShow(*machine.platform), 0);
  EXPECT_EQ(machine.out.str(), "Merry\nChristmas\n");
  EXPECT_EQ(machine.platform->GetTimerVector(),
            machine.platform->BiosTimerHandler());
  EXPECT_EQ(machine.platform->heap().live_blocks(), 0);
  EXPECT_FALSE(machine.platform->graphics_mode());
  std::vector<std::string> scenes;
  for (const auto& [scene, at] : machine.front_end.scenes()) {
    scenes.push_back(scene);
  }
  EXPECT_EQ(scenes,
            (std::vector<std::string>{"tree", "outline", "pen", "banner",
                                      "letter", "box", "greeting", "end"}));
}

// Terminal control sequences in the closing text show as the DOS screen
// shows their bytes, and an LF alone moves down a row in the same column.
TEST(ShowTest, TheClosingTextCannotDriveTheTerminal) {
  struct Case {
    std::string finale;
    std::string shown;
  };
  const Case cases[] = {
      {"\x1b]0;owned\x07title\r\n", "\u2190]0;owned\u2022title\n"},
      {"\x1b[?1049h\r\n", "\u2190[?1049h\n"},
      {std::string("\x03 and \x7f\x00!\r\n", 11), "\u2665 and \u2302 !\n"},
      {"one\ntwo\nthree\r\n", "one\n   two\n      three\n"},
      {"cr\rlf\n\r\n", "cr\nlf\n  \n"},
      {std::string(85, 'a') + "\nb\r\n", std::string(85, 'a') + "\n     b\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.CopyAllData();
    dir.Write("FINALE.TXT", c.finale);
    TestMachine machine(dir.path());
    machine.front_end.ScheduleKey(kSecond, BiosKey::Plain(27));
    EXPECT_EQ(RunShow(*machine.platform), 0);
    EXPECT_EQ(machine.out.str(), c.shown) << c.finale;
  }
}

TEST(ShowTest, AQuitKeyInAnyScenePrintsTheClosingTextWithExitCodeZero) {
  // The gift box returns on the key, then the show leaves at the break after
  // the greeting.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"tree", "tree"},
      {"outline", "outline"},
      {"pen", "pen"},
      {"banner", "banner"},
      {"box", "end"}};
  for (const auto& [scene, last] : cases) {
    TempDir dir;
    dir.CopyAllData();
    TestMachine machine(dir.path());
    machine.front_end.set_scene_observer(
        [&machine, scene](std::string_view started, Nanos at) {
          if (started == scene) {
            machine.front_end.ScheduleKey(at + 300 * kMillisecond,
                                          BiosKey::Extended(45));
          } else if (started == "letter") {
            machine.front_end.ScheduleKey(at + kSecond, BiosKey::Plain(27));
          }
        });
    EXPECT_EQ(RunShow(*machine.platform), 0) << scene;
    EXPECT_NE(machine.out.str(), "") << scene;
    EXPECT_EQ(machine.platform->GetTimerVector(),
              machine.platform->BiosTimerHandler());
    EXPECT_EQ(machine.platform->heap().live_blocks(), 0) << scene;
    EXPECT_EQ(machine.front_end.scenes().back().first, last);
  }
}

TEST(ShowTest, TheScenesStartAtTheirInstants) {
  // Exact instants, so that a change of pace in one scene (a page pass, a
  // key test) shows in every scene after it even where each scene's own
  // checks still hold. The letter is left a second after it starts, so the
  // letter's text does not move them.
  TempDir dir;
  dir.CopyAllData();
  TestMachine machine(dir.path());
  EscapeTheLetter(machine);
  ASSERT_EQ(RunShow(*machine.platform), 0);
  const std::vector<std::pair<std::string, Nanos>> want = {
      {"tree", 0},
      {"outline", 3'033'157'761},
      {"pen", 17'493'852'105},
      {"banner", 20'860'287'090},
      {"letter", 22'359'168'957},
      {"box", 23'359'188'957},
      {"greeting", 26'140'211'588},
      {"end", 29'092'703'078}};
  EXPECT_EQ(machine.front_end.scenes(), want);
}

TEST(ShowTest, EveryAllocationThatFailsEndsWithHeapOverflow) {
  // The show allocates, in order: the tree picture, the outline's pages,
  // the banner's pages, the letter's pages and LetterPage, the box's pages,
  // the texture and the captured screen.
  for (int budget = 0; budget < 12; ++budget) {
    TempDir dir;
    dir.CopyAllData();
    TestMachine machine(dir.path());
    EscapeTheLetter(machine);
    machine.platform->heap().set_allocation_budget(budget);
    EXPECT_EQ(RunShow(*machine.platform), 203) << budget;
    EXPECT_EQ(machine.platform->console().errors().at(0),
              "Runtime error 203: heap overflow");
    EXPECT_EQ(machine.platform->GetTimerVector(),
              machine.platform->BiosTimerHandler());
    EXPECT_EQ(machine.platform->heap().live_blocks(), 0);
  }
}

}  // namespace
}  // namespace yule
