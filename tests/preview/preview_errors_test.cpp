// yule-render --preview: what it refuses and how it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/data_folder.h"
#include "hosts/render/render_runner.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

TEST(PreviewErrorsTest, AnOutputThatCannotBeCreatedIs73) {
  testing::TempDir dir;
  const fs::path sheet = dir.path() / "none" / "sheet.png";
  const testing::RenderRunResult run =
      testing::RunRender(testing::DataDir(), {"--preview", sheet.string()});
  EXPECT_EQ(run.code, 73);
  EXPECT_NE(run.err.find(sheet.string()), std::string::npos) << run.err;
  // The missing parent folder must not be made on the way to the failure either.
  EXPECT_FALSE(fs::exists(sheet.parent_path()));
}

TEST(PreviewErrorsTest, AMissingFileEndsAsTheShowEndsAndWritesNothing) {
  testing::TempDir dir;
  const fs::path data = dir.path() / "data";
  fs::create_directory(data);
  // Copies the show's files except one, so the missing picture is the only thing wrong with the
  // folder. The exists check passes over names ShowFiles lists that the data folder does not hold,
  // which copy_file would throw on.
  for (const fs::path& file : ShowFiles(testing::DataDir())) {
    if (fs::exists(file) && file.filename() != "TREEPIC.IMG") {
      fs::copy_file(file, data / file.filename());
    }
  }
  const fs::path sheet = dir.path() / "sheet.png";
  const testing::RenderRunResult run =
      testing::RunRender(data, {"--preview", sheet.string()});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("Runtime error 2: TREEPIC.IMG: file not found"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(fs::exists(sheet));
  // The whole listing is compared, so a leftover temporary beside the sheet fails the test as well
  // as a half-written sheet would.
  EXPECT_EQ(testing::FolderEntries(dir.path()),
            std::vector<std::string>{"data"});
}

// Each option is added alone to an otherwise valid preview command, so the refusal can only come
// from that pairing. Values such as "--scale 3" are there to keep the option itself well formed.
// The message must name --preview, and the sheet is looked for once after the loop, since none of
// the runs may create it.
TEST(PreviewErrorsTest, ARecordingsOptionsAndOutputAreRefused) {
  const std::vector<std::vector<std::string>> refused = {
      {"out.gif"},    {"--keys", "1:Esc"},      {"--to", "5"},
      {"--loop"},     {"--no-autoplay"},        {"--scale", "3"},
      {"--fps", "5"}, {"--finale-seconds", "0"}};
  testing::TempDir dir;
  const fs::path sheet = dir.path() / "sheet.png";
  for (const std::vector<std::string>& extra : refused) {
    std::vector<std::string> args = {"--preview", sheet.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const testing::RenderRunResult run =
        testing::RunRender(testing::DataDir(), args);
    EXPECT_EQ(run.code, 64) << extra[0];
    EXPECT_NE(run.err.find("--preview"), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(sheet));
}

}  // namespace
}  // namespace yule
