/*
 * Runs the built yule-render through the shell in a temporary folder, once with a key script that
 * quits and once with an unknown key name. The shell sends each stream to its own file, so exit
 * status, output and messages are checked apart. The second run replaces out.txt and err.txt, so
 * the first run's files must be read before it starts.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/render/decoders.h"
#include "hosts/render/render_main.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::ReadFileBytes;
using testing::TempDir;

// The program itself, run from the folder that holds the show's files.
TEST(RenderProgramTest, ReadsTheCurrentFolderAndNamesOnlyWhatItWrote) {
  const std::filesystem::path program =
      std::filesystem::path(YULE_BINARY_DIR) / "yule-render";
  if (!std::filesystem::exists(program)) GTEST_SKIP() << "not built";
  TempDir data;
  data.CopyAllData();
  data.Write("FINALE.TXT", "Bye\r\n");
  const std::string command = "cd '" + data.path().string() + "' && '" +
                              program.string() +
                              "' --keys 1:Alt-X quit.gif > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  // std::system returns a wait status, so WEXITSTATUS has a meaning only after a normal exit.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFileBytes(data.path() / "out.txt"), "Bye\n");
  const std::string err = ReadFileBytes(data.path() / "err.txt");
  EXPECT_TRUE(err.starts_with("yule-render: wrote quit.gif (")) << err;
  // The first newline is also the last byte, so exactly one line was written.
  EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
  EXPECT_TRUE(testing::ReadGif(data.path() / "quit.gif").has_value());

  const std::string bad = "cd '" + data.path().string() + "' && '" +
                          program.string() +
                          "' --keys 1:Nope x.gif > out.txt 2> err.txt";
  const int refused = std::system(bad.c_str());
  ASSERT_TRUE(WIFEXITED(refused));
  EXPECT_EQ(WEXITSTATUS(refused), kExitUsage);
  EXPECT_NE(ReadFileBytes(data.path() / "err.txt")
                .find("key script item \"1:Nope\": unknown key \"Nope\""),
            std::string::npos);
}

}  // namespace
}  // namespace yule
