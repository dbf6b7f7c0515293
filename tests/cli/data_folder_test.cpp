#include "cli/data_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A current folder, an installed folder and a source folder, each made
// only when a test asks for it.
class DataFolderTest : public ::testing::Test {
 protected:
  DataPlaces Places() const {
    return DataPlaces{root_.path() / "here", root_.path() / "share/yule",
                      root_.path() / "source/data"};
  }
  void Make(const std::string& folder) const {
    fs::create_directories(root_.path() / folder);
  }
  void Put(const std::string& file) const {
    Make(fs::path(file).parent_path());
    root_.Write(file, "x");
  }

  TempDir root_;
};

TEST_F(DataFolderTest, TheCurrentFolderWinsWhenItHoldsTheTreePicture) {
  Put("here/TREEPIC.IMG");
  Make("share/yule");
  Make("source/data");
  const DataFolder data = FindDataFolder(Places());
  EXPECT_EQ(data.folder, Places().current);
  EXPECT_EQ(data.tried, std::vector<fs::path>{Places().current});
}

TEST_F(DataFolderTest, ThenTheInstalledFolderThenTheSourceTree) {
  Put("here/LETTER.TXT");  // not the tree picture: not a data folder
  Make("share/yule");
  Make("source/data");
  const DataPlaces places = Places();
  DataFolder data = FindDataFolder(places);
  EXPECT_EQ(data.folder, *places.installed);
  EXPECT_EQ(data.tried,
            (std::vector<fs::path>{places.current, *places.installed}));

  fs::remove(root_.path() / "share/yule");
  data = FindDataFolder(places);
  EXPECT_EQ(data.folder, *places.source);
  EXPECT_EQ(data.tried,
            (std::vector<fs::path>{places.current, *places.installed,
                                   *places.source}));
}

TEST_F(DataFolderTest, ACurrentFolderPassedOverIsNamedWithWhatItHolds) {
  Put("here/LETTER.TXT");
  Put("here/medieval.fnt");
  Put("here/notes.txt");
  Make("share/yule");
  const DataPlaces places = Places();
  const DataFolder data = FindDataFolder(places);
  EXPECT_EQ(data.folder, *places.installed);
  EXPECT_EQ(data.passed_over,
            (std::vector<std::string>{"medieval.fnt", "LETTER.TXT"}));
  const std::string warning =
      "the current folder " + places.current.string() +
      " holds medieval.fnt and LETTER.TXT but not TREEPIC.IMG, so " +
      places.installed->string() +
      " plays instead; --data . plays the current folder once it holds "
      "TREEPIC.IMG too (yule-convert greeting makes all five)";
  EXPECT_EQ(PassedOverWarning(data), warning);
  std::ostringstream err;
  WarnOfDataFolder("prog", data, err);
  EXPECT_EQ(err.str().substr(0, err.str().find('\n') + 1),
            "prog: warning: " + warning + "\n");
}

TEST_F(DataFolderTest, NoWarningWithoutAPassedOverShowFile) {
  Make("share/yule");
  Put("here/notes.txt");
  EXPECT_EQ(PassedOverWarning(FindDataFolder(Places())), std::nullopt);
  // Nowhere else to go: the current folder plays, and its missing files
  // are told one by one instead.
  Put("here/LETTER.TXT");
  DataPlaces places = Places();
  places.installed.reset();
  places.source.reset();
  EXPECT_EQ(PassedOverWarning(FindDataFolder(places)), std::nullopt);
  EXPECT_EQ(PassedOverWarning(ChooseDataFolder("somewhere")), std::nullopt);
}

TEST_F(DataFolderTest, WithNowhereToGoItStaysInTheCurrentFolder) {
  Make("here");
  DataPlaces places = Places();
  places.source.reset();
  const DataFolder data = FindDataFolder(places);
  EXPECT_EQ(data.folder, places.current);
  EXPECT_EQ(data.tried,
            (std::vector<fs::path>{places.current, *places.installed}));
  EXPECT_EQ(DescribeDataFolder(data),
            "the show's files were read from " + places.current.string() +
                " (looked in " + places.current.string() + " and " +
                places.installed->string() + "; --data DIR names another)");
}

TEST_F(DataFolderTest, AGivenFolderIsTakenAsItIs) {
  const DataFolder data = ChooseDataFolder("somewhere");
  EXPECT_EQ(data.folder, "somewhere");
  EXPECT_TRUE(data.tried.empty());
  EXPECT_EQ(DescribeDataFolder(data),
            "the show's files were read from somewhere (given with --data)");
}

TEST_F(DataFolderTest, ThisBuildFindsItsSourceTree) {
  const DataPlaces places = DefaultDataPlaces();
  EXPECT_EQ(places.current, fs::current_path());
  ASSERT_TRUE(places.source.has_value());
  EXPECT_TRUE(fs::equivalent(*places.source, YULE_DATA_DIR));
  ASSERT_TRUE(places.installed.has_value());
  EXPECT_EQ(places.installed->filename(), "yule");
}

TEST_F(DataFolderTest, EachMissingRequiredFileNamesItsScene) {
  TempDir data;
  data.CopyAllData();
  EXPECT_TRUE(MissingFileWarnings(data.path()).empty());
  fs::remove(data.path() / "medieval.fnt");  // optional
  EXPECT_TRUE(MissingFileWarnings(data.path()).empty());
  fs::remove(data.path() / "EARTH3.IMG");
  fs::remove(data.path() / "FINALE.TXT");
  fs::remove(data.path() / "LETTER.TXT");
  fs::create_directory(data.path() / "LETTER.TXT");  // not a file
  const std::string folder = data.path().string();
  EXPECT_EQ(MissingFileWarnings(data.path()),
            (std::vector<std::string>{
                "LETTER.TXT is missing from " + folder +
                    ": the show will stop at the letter (scene letter)",
                "EARTH3.IMG is missing from " + folder +
                    ": the show will stop at the gift box (scene box)",
                "FINALE.TXT is missing from " + folder +
                    ": the show will stop at the closing text (scene end)"}));
  std::ostringstream err;
  WarnOfMissingFiles("prog", data.path(), err);
  const std::string text = err.str();
  EXPECT_TRUE(text.starts_with("prog: warning: LETTER.TXT is missing"));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
}

TEST(FileErrorTest, OnlyTheInputOutputNumbersAreFileErrors) {
  for (int code : {2, 3, 5, 100, 103}) EXPECT_TRUE(IsFileError(code)) << code;
  for (int code : {0, 200, 203, 255, -1}) EXPECT_FALSE(IsFileError(code));
}

}  // namespace
}  // namespace yule
