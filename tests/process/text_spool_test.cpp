#include "process/text_spool.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// Lines of every length up to 99, some 300 KB of them, as the console
// writes them: the text, then its line end alone.
std::string Lines(std::ostream& into) {
  std::string all;
  for (int i = 0; all.size() < 300000; ++i) {
    const std::string line(static_cast<std::size_t>(i % 100), 'a' + i % 26);
    into << line;
    into.put('\n');
    all += line + '\n';
  }
  return all;
}

TEST(TextSpoolTest, GivesBackTheTextWhereverItWasKept) {
  for (const std::size_t in_memory :
       {std::size_t{0}, std::size_t{100}, std::size_t{1} << 20}) {
    TempDir dir;
    TextSpool spool(dir.path(), in_memory);
    std::ostream in(&spool);
    const std::string text = Lines(in);
    EXPECT_EQ(spool.error(), "") << in_memory;
    std::ostringstream out;
    EXPECT_TRUE(spool.CopyTo(out)) << in_memory;
    EXPECT_EQ(out.str(), text) << in_memory;
    // The file has no name in the folder.
    EXPECT_TRUE(fs::is_empty(dir.path())) << in_memory;
  }
}

TEST(TextSpoolTest, AFolderThatCannotTakeTheRestIsNamed) {
  TempDir dir;
  const fs::path missing = dir.path() / "gone";
  TextSpool small(missing, std::size_t{1} << 20);
  std::ostream to_small(&small);
  to_small << "fits";
  EXPECT_EQ(small.error(), "");
  TextSpool spilled(missing, 2);
  std::ostream to_spilled(&spilled);
  Lines(to_spilled);
  EXPECT_EQ(spilled.error(), missing.string() + ": No such file or directory");
  std::ostringstream out;
  EXPECT_TRUE(small.CopyTo(out));
  EXPECT_EQ(out.str(), "fits");
}

}  // namespace
}  // namespace yule
