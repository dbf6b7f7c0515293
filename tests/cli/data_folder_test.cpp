/*
 * Tests which folder the show's files are read from and what the user is told about that choice.
 * Several tests lay out one-byte files under a temporary root, hand the paths from Places() to
 * FindDataFolder, and check the chosen folder, the list of those tried and the warnings. Others
 * take a folder as given, ask for the build's own places, or remove and replace files in a full
 * copy of the data to see what MissingFileWarnings says.
 */
#include "cli/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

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
  // Only names the paths; nothing is created, so a test can offer a place that does not exist.
  DataPlaces Places() const {
    return DataPlaces{root_.path() / "here", root_.path() / "share/yule",
                      root_.path() / "source/data",
                      root_.path() / "source/build-web/site"};
  }
  void Make(const std::string& folder) const {
    fs::create_directories(root_.path() / folder);
  }
  // One byte is enough, as the choice goes by file names and not by contents.
  void Put(const std::string& file) const {
    Make(fs::path(file).parent_path());
    root_.Write(file, "x");
  }

  TempDir root_;
};

TEST_F(DataFolderTest, TheCurrentFolderWinsWhenItHoldsTheTreePicture) {
  Put("here/TREEPIC.IMG");
  // The other places exist too, so the current folder wins by order and not for want of a rival.
  Make("share/yule");
  Make("source/data");
  const DataFolder data = FindDataFolder(Places());
  EXPECT_EQ(data.folder, Places().current);
  // The search stops at the first folder that will do, so the later places are not listed.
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

  // With the installed folder gone the source tree is next, yet the missing folder still appears
  // among those tried.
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
  Put("here/TITLES.TXT");
  Put("here/FINALE.FNT");
  Put("here/notes.txt");
  Make("share/yule");
  const DataPlaces places = Places();
  const DataFolder data = FindDataFolder(places);
  EXPECT_EQ(data.folder, *places.installed);
  // Neither the order of creation nor the alphabet: the names come in an order of their own, and
  // notes.txt, not a show file, is left out.
  EXPECT_EQ(data.passed_over,
            (std::vector<std::string>{"medieval.fnt", "LETTER.TXT",
                                      "FINALE.FNT", "TITLES.TXT"}));
  const std::string warning =
      "the current folder " + places.current.string() +
      " holds medieval.fnt, LETTER.TXT, FINALE.FNT and TITLES.TXT but not "
      "TREEPIC.IMG, so " +
      places.installed->string() +
      " plays instead; --data . plays the current folder once it holds "
      "TREEPIC.IMG too (yule-convert greeting makes all five)";
  EXPECT_EQ(PassedOverWarning(data), warning);
  std::ostringstream err;
  WarnOfDataFolder("prog", data, err);
  // Only the first line is compared; whatever WarnOfDataFolder writes after it is left open.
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
  // share/yule was made above and would be chosen if it stayed on offer.
  places.installed.reset();
  places.source.reset();
  EXPECT_EQ(PassedOverWarning(FindDataFolder(places)), std::nullopt);
  EXPECT_EQ(PassedOverWarning(ChooseDataFolder("somewhere")), std::nullopt);
}

TEST_F(DataFolderTest, WithNowhereToGoItStaysInTheCurrentFolder) {
  Make("here");
  DataPlaces places = Places();
  // A place with no value is left out of the tried list, while the installed folder, named but
  // never made, is still in it.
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
  // No folder of this name is made: the name is kept as typed, and tried stays empty because no
  // search took place.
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
  // Compared as places on disk, since the two paths may be spelled differently.
  EXPECT_TRUE(fs::equivalent(*places.source, YULE_DATA_DIR));
  ASSERT_TRUE(places.source_web_player.has_value());
  EXPECT_FALSE(places.source_web_player->empty());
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
  const std::string folder = data.path().string();
  // Removed as EARTH3, FINALE, LETTER but reported as letter, box, end: the order does not follow
  // the removals.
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

// What stands in a file's place is named as it is, and only looked at: a
// FIFO opened for reading would wait for a writer.
TEST_F(DataFolderTest, AFileThatIsThereButNoRegularFileIsNamedForWhatItIs) {
  TempDir data;
  data.CopyAllData();
  const fs::path letter = data.path() / "LETTER.TXT";
  // Each makes LETTER.TXT; false when it cannot be made here.
  using Make = bool (*)(const fs::path&);
  // Each pair holds a maker and the words expected after the folder's name. The local alias Make
  // hides the fixture's method of that name, and lambdas without captures convert to it.
  const std::pair<Make, std::string> cases[] = {
      {[](const fs::path& p) { return fs::create_directory(p); },
       " is a folder, not a regular file"},
      {[](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; },
       " is a FIFO, not a regular file"},
      // A scratch node of its own, never the system's.
      {[](const fs::path& p) {
         // Making a device node usually needs privileges; without them the loop passes over this
         // case.
         return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
       },
       " is a device, not a regular file"},
      {[](const fs::path& p) {
         // The target is relative to the link's own folder, where no such file exists.
         fs::create_symlink("NOWHERE.TXT", p);
         return true;
       },
       " is a link to nothing"},
      {[](const fs::path& p) {
         // The link names itself, so following it fails with ELOOP, whose text the warning
         // carries.
         fs::create_symlink(p.filename(), p);
         return true;
       },
       " cannot be read (Too many levels of symbolic links)"},
  };
  for (const auto& [make, what] : cases) {
    // Clears what the case before left, or at first the copied file; remove_all deletes a link
    // itself and does not follow it.
    fs::remove_all(letter);
    if (!make(letter)) continue;
    EXPECT_EQ(MissingFileWarnings(data.path()),
              std::vector<std::string>{
                  "LETTER.TXT in " + data.path().string() + what +
                  ": the show will stop at the letter (scene letter)"});
  }
}

TEST(FileErrorTest, OnlyTheInputOutputNumbersAreFileErrors) {
  for (int code : {2, 3, 5, 100, 103}) EXPECT_TRUE(IsFileError(code)) << code;
  for (int code : {0, 200, 203, 255, -1}) EXPECT_FALSE(IsFileError(code));
}

}  // namespace
}  // namespace yule
