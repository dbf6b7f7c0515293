#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/halt.h"
#include "sequence/run_show.h"
#include "sequence/show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestMachine;

struct QuitCase {
  BiosKey key;
  bool quits;
};

TEST(PollQuitKeyTest, QuitKeysPlainAndExtended) {
  const std::vector<QuitCase> cases = {
      {BiosKey::Plain(27), true},     {BiosKey::Plain(17), true},
      {BiosKey::Plain(24), true},     {BiosKey::Extended(27), true},
      {BiosKey::Extended(17), true},  {BiosKey::Extended(24), true},
      {BiosKey::Extended(45), true},  {BiosKey::Extended(16), true},
      {BiosKey::Extended(68), true},  {BiosKey::Plain(45), false},
      {BiosKey::Plain(16), false},    {BiosKey::Plain(68), false},
      {BiosKey::Plain(' '), false},   {BiosKey::Extended(72), false},
      {BiosKey::Extended(59), false}, {BiosKey::Plain(13), false},
  };
  for (const QuitCase& c : cases) {
    TestMachine machine;
    Show show(*machine.platform);
    machine.platform->PushKey(c.key);
    show.PollQuitKey();
    EXPECT_EQ(show.quit_requested(), c.quits)
        << int(c.key.code) << "/" << int(c.key.scan);
    // The whole key is consumed, the extended one's scan code too.
    EXPECT_FALSE(machine.platform->KeyPressed());
  }
}

TEST(PollQuitKeyTest, NoKeyReadsNothing) {
  TestMachine machine;
  Show show(*machine.platform);
  show.PollQuitKey();
  EXPECT_FALSE(show.quit_requested());
}

// A show brought to the point where `stage` says what is held.
struct StagedShow {
  explicit StagedShow(int stage)
      : machine(dir.path()), show(*machine.platform) {
    dir.Write("FINALE.TXT", "bye\r\n");
    show.screen().InitDisplay();
    show.screen().EnterGraphicsMode();
    if (stage == 0 || stage == 1) show.palette().InstallTimerFade();
    if (stage == 1 || stage == 3) show.screen().OpenPages();
    machine.platform->VideoMemory().fill(7);
  }
  TempDir dir;
  TestMachine machine;
  Show show;
};

TEST(SceneBreakTest, AQuitReleasesWhatTheStageHoldsAndEndsThroughTheText) {
  for (int stage : {0, 1, 2, 3}) {
    StagedShow staged(stage);
    Platform& platform = *staged.machine.platform;
    platform.PushKey(BiosKey::Extended(45));
    try {
      staged.show.SceneBreak(stage);
      FAIL() << "stage " << stage << " must end the show";
    } catch (const ProgramHalt& halt) {
      EXPECT_EQ(halt.code, 0);
      EXPECT_TRUE(halt.message.empty());
    }
    EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
    EXPECT_EQ(platform.heap().live_blocks(), 0) << "stage " << stage;
    EXPECT_FALSE(platform.graphics_mode());
    EXPECT_EQ(platform.VideoMemory()[123], 0);  // cleared before leaving
    EXPECT_EQ(staged.machine.out.str(), "bye\n");
  }
}

TEST(SceneBreakTest, WithoutAQuitKeyTheShowGoesOn) {
  StagedShow staged(1);
  Platform& platform = *staged.machine.platform;
  platform.PushKey(BiosKey::Plain('a'));
  staged.show.SceneBreak(1);
  EXPECT_EQ(platform.GetTimerVector(), &staged.show.palette());
  EXPECT_EQ(platform.heap().live_blocks(), 3);
  EXPECT_TRUE(platform.graphics_mode());
  staged.show.palette().RemoveTimerFade();
  staged.show.screen().ClosePages();
}

// A closing text and what the terminal gets of it, line by line.
struct FinaleCase {
  std::string file;
  std::string printed;
};

TEST(ShowFinaleTest, LinesEndAtCrAndTheTextAtCtrlZOrTheEnd) {
  const std::string long_line(300, 'x');
  const std::vector<FinaleCase> cases = {
      {"", ""},
      {"one\r\ntwo\r\n", "one\ntwo\n"},
      {"one\rtwo", "one\ntwo\n"},
      {"a\r\r\nb", "a\n\nb\n"},
      {"lf\nstays\r\n", "lf\n  stays\n"},
      {"before\r\n\x1a after", "before\n"},
      {long_line + "\r\nnext\r\n", std::string(255, 'x') + "\nnext\n"},
      {"\xc9\xcd\xbb\r\n", "\u2554\u2550\u2557\n"},
  };
  for (const FinaleCase& c : cases) {
    TempDir dir;
    dir.Write("FINALE.TXT", c.file);
    TestMachine machine(dir.path());
    Show show(*machine.platform);
    show.ShowFinale();
    EXPECT_EQ(machine.out.str(), c.printed) << c.file;
    EXPECT_EQ(machine.platform->console().clears(), 1);
  }
}

TEST(RunShowTest, AMissingClosingTextEndsWithErrorTwoOnTheTextScreen) {
  TempDir dir;
  dir.CopyData({"TREEPIC.IMG"});
  TestMachine machine(dir.path());
  machine.front_end.ScheduleKey(0, BiosKey::Plain(27));
  EXPECT_EQ(RunShow(*machine.platform), 2);
  Platform& platform = *machine.platform;
  EXPECT_FALSE(platform.graphics_mode());
  EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
  ASSERT_EQ(platform.console().errors().size(), 1u);
  EXPECT_EQ(platform.console().errors()[0],
            "Runtime error 2: FINALE.TXT: file not found");
  EXPECT_EQ(platform.heap().live_blocks(), 0);
}

TEST(RunShowTest, AClosingTextThatIsAFolderIsAccessDenied) {
  TempDir dir;
  dir.CopyData({"TREEPIC.IMG"});
  std::filesystem::create_directory(dir.path() / "FINALE.TXT");
  TestMachine machine(dir.path());
  machine.front_end.ScheduleKey(0, BiosKey::Plain(27));
  EXPECT_EQ(RunShow(*machine.platform), 5);
  EXPECT_EQ(machine.platform->console().errors().at(0),
            "Runtime error 5: FINALE.TXT: access denied");
}

}  // namespace
}  // namespace yule
