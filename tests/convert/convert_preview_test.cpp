// yule-convert --preview: the contact sheet of the show with what it made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/data_folder.h"
#include "convert/convert_fixture.h"
#include "hosts/render/render_runner.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, closed at the end of the statement, so the whole text is in the file
// before the program under test opens it.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// yule-render's sheet of the show in `data`.
std::vector<std::uint8_t> RenderedSheet(const fs::path& data,
                                        const fs::path& sheet) {
  const testing::RenderRunResult run =
      testing::RunRender(data, {"--preview", sheet.string()});
  // A fatal ASSERT_ needs a function that returns void, so a failed render is only recorded here
  // and the caller still goes on to compare.
  EXPECT_EQ(run.code, 0) << run.err;
  return testing::FileBytes(sheet);
}

// No reference image is stored: yule-render draws the finished folder and the two PNGs must agree
// byte for byte, so both programs have to draw and encode alike.
TEST(ConvertPreviewTest, AGreetingsSheetIsYuleRendersOfItsFolder) {
  testing::TempDir dir;
  const fs::path titles = dir.path() / "titles.txt";
  WriteText(titles, "Frohe Weihnachten\nFrohes Fest!\n");
  const fs::path folder = dir.path() / "ours";
  const fs::path sheet = dir.path() / "sheet.png";
  const testing::ConvertRun run =
      testing::RunConvertWith({"greeting", folder.string(), "--titles",
                               titles.string(), "--preview", sheet.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("wrote " + sheet.string()), std::string::npos);
  const std::vector<std::uint8_t> made = testing::FileBytes(sheet);
  // Two empty results would compare equal, so the next check means something only once the sheet
  // has bytes.
  EXPECT_FALSE(made.empty());
  EXPECT_TRUE(made == RenderedSheet(folder, dir.path() / "rendered.png"));
}

// A verb's output goes into a copy of the show's own files, under the name
// the show reads it by.
TEST(ConvertPreviewTest, AVerbsSheetShowsItsOutputAmongTheShowsOwnFiles) {
  testing::TempDir dir;
  const fs::path titles = dir.path() / "titles.txt";
  WriteText(titles, "Feliz Navidad\nFelices fiestas\n");
  // The name differs from the TITLES.TXT the show reads, so the preview has to map the verb's
  // output to that name itself.
  const fs::path out = dir.path() / "T.TXT";
  const fs::path sheet = dir.path() / "sheet.png";
  const testing::ConvertRun run = testing::RunConvertWith(
      {"titles", titles.string(), out.string(), "--preview", sheet.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const fs::path copy = dir.path() / "copy";
  fs::create_directory(copy);
  for (const fs::path& file : ShowFiles(testing::DataDir())) {
    // copy_file throws when its source is missing, so listed files that the data folder lacks are
    // passed over.
    if (fs::exists(file)) fs::copy_file(file, copy / file.filename());
  }
  // The loop may already have copied the show's own TITLES.TXT, and without overwrite_existing
  // this copy would throw.
  fs::copy_file(out, copy / "TITLES.TXT", fs::copy_options::overwrite_existing);
  const std::vector<std::uint8_t> made = testing::FileBytes(sheet);
  EXPECT_TRUE(made == RenderedSheet(copy, dir.path() / "rendered.png"));
  // If the titles never showed on the sheet, the equality above would hold for nothing; differing
  // from the untouched show's sheet rules that out.
  EXPECT_FALSE(made ==
               RenderedSheet(testing::DataDir(), dir.path() / "own.png"));
}

TEST(ConvertPreviewTest, ASheetThatCannotBeCreatedStopsTheVerbFirst) {
  testing::TempDir dir;
  const fs::path titles = dir.path() / "titles.txt";
  WriteText(titles, "One\nTwo\n");
  const fs::path out = dir.path() / "TITLES.TXT";
  // The folder "none" is never made, so the sheet has nowhere to go while the titles output could
  // be written; the missing output then shows that the sheet is checked first.
  const fs::path sheet = dir.path() / "none" / "sheet.png";
  const testing::ConvertRun run = testing::RunConvertWith(
      {"titles", titles.string(), out.string(), "--preview", sheet.string()});
  EXPECT_EQ(run.code, 73);
  EXPECT_NE(run.err.find(sheet.string()), std::string::npos) << run.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST(ConvertPreviewTest, TheSheetIsNeverTheOutput) {
  testing::TempDir dir;
  const fs::path titles = dir.path() / "titles.txt";
  WriteText(titles, "One\nTwo\n");
  const fs::path out = dir.path() / "TITLES.TXT";
  // Neither name exists yet, so the clash has to be found from the paths alone, and it ends with
  // 64, not the 73 of a sheet that cannot be created.
  const testing::ConvertRun run = testing::RunConvertWith(
      {"titles", titles.string(), out.string(), "--preview", out.string()});
  EXPECT_EQ(run.code, 64);
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace yule
