#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::TestMachine;

// A regular file whose first read fails with EIO: the reading process's own
// memory, read at address 0.
bool LinkToFailingFile(const fs::path& link) {
  if (access("/proc/self/mem", R_OK) != 0) return false;
  fs::create_symlink("/proc/self/mem", link);
  return true;
}

// A read error in a text the show needs ends it as a missing file does: the
// error's number (100, a file that cannot be read whole) and its report, on
// the text screen, with nothing hooked or held.
TEST(ReadErrorShowTest, AFailedReadOfTheLetterOrClosingTextEndsWithItsError) {
  for (const char* name : {"LETTER.TXT", "FINALE.TXT"}) {
    TempDir dir;
    dir.CopyAllData();
    fs::remove(dir.path() / name);
    if (!LinkToFailingFile(dir.path() / name)) GTEST_SKIP();
    TestMachine machine(dir.path());
    machine.front_end.set_scene_observer(
        [&machine](std::string_view scene, Nanos at) {
          if (scene == "letter") {
            machine.front_end.ScheduleKey(at + kSecond, BiosKey::Plain(27));
          }
        });
    Platform& platform = *machine.platform;
    EXPECT_EQ(RunShow(platform), 100) << name;
    EXPECT_EQ(
        platform.console().errors(),
        std::vector<std::string>{"Runtime error 100: " + std::string(name) +
                                 ": read error (Input/output error)"});
    EXPECT_EQ(machine.out.str(), "") << name;
    EXPECT_EQ(machine.front_end.scenes().back().first,
              name == std::string("LETTER.TXT") ? "letter" : "end");
    EXPECT_EQ(platform.GetTimerVector(), platform.BiosTimerHandler());
    EXPECT_FALSE(platform.graphics_mode());
    EXPECT_EQ(platform.heap().live_blocks(), 0);
  }
}

}  // namespace
}  // namespace yule
