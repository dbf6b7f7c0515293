/*
 * Checks that FindInputAsOutput spots an output that is really one of the inputs, whether through
 * a symbolic link, a hard link or a roundabout path.
 */
#include "process/same_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// One file under any of its names is one file; names of nothing are none.
TEST(SameFileTest, FindsAnInputUnderAnyNameOfTheOutput) {
  TempDir dir;
  dir.Write("photo.jpg", "photo");
  dir.Write("other.jpg", "other");
  fs::create_directory(dir.path() / "sub");
  fs::create_symlink("photo.jpg", dir.path() / "link.jpg");
  fs::create_symlink("gone.jpg", dir.path() / "dangling.jpg");
  fs::create_hard_link(dir.path() / "photo.jpg", dir.path() / "hard.jpg");
  const struct {
    std::string output;
    bool same;
  } cases[] = {
      {"photo.jpg", true},        {"link.jpg", true},   {"hard.jpg", true},
      {"sub/../photo.jpg", true}, {"other.jpg", false}, {"new.jpg", false},
      {"dangling.jpg", false},    {"", false},
  };
  const fs::path input = dir.path() / "photo.jpg";
  for (const auto& c : cases) {
    // Joining an empty name to the folder would give the folder's own path, so the empty case is
    // passed as an empty path.
    const fs::path output =
        c.output.empty() ? fs::path() : dir.path() / c.output;
    // The matching input comes second, after one that does not exist, so the search has to go past
    // a miss.
    const std::optional<InputAsOutput> same =
        FindInputAsOutput({dir.path() / "other-input.jpg", input}, {output});
    ASSERT_EQ(same.has_value(), c.same) << c.output;
    if (!same) continue;
    EXPECT_EQ(same->input, input);
    // The output comes back as it was spelled, not resolved to photo.jpg.
    EXPECT_EQ(same->output, output);
  }
}

}  // namespace
}  // namespace yule
