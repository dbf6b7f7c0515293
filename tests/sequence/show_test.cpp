#include "sequence/show.h"

#include <gtest/gtest.h>

#include "platform/halt.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestMachine;

TEST(ShowTest, PlaysToTheEndAndPrintsTheClosingText) {
  TempDir dir;
  dir.Write("FINALE.TXT", "Merry\r\nChristmas\r\n");
  TestMachine machine(dir.path());
  EXPECT_EQ(RunShow(*machine.platform), 0);
  EXPECT_EQ(machine.platform->console().lines(),
            (std::vector<std::string>{"Merry", "Christmas"}));
  EXPECT_EQ(machine.out.str(), "Merry\nChristmas\n");
  EXPECT_EQ(machine.platform->GetTimerVector(),
            machine.platform->BiosTimerHandler());
  EXPECT_EQ(machine.platform->heap().live_blocks(), 0);
  EXPECT_FALSE(machine.platform->graphics_mode());
}

}  // namespace
}  // namespace yule
