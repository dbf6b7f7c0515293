// yule-render as a program, finding the show's files.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosts/render/decoders.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::ReadFileBytes;
using testing::TempDir;

// What one run left behind. A code of -1 means the program did not exit normally, for instance
// because a signal ended it.
struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

// Runs `program` with `arguments` in `dir`; its output goes to files there.
ProgramRun RunIn(const fs::path& dir, const fs::path& program,
                 const std::string& arguments) {
  // The cd makes `dir` the current folder, which is one of the places the program looks for its
  // files. The quotes keep a path with spaces in one piece.
  const std::string command = "cd '" + dir.string() + "' && '" +
                              program.string() + "' " + arguments +
                              " > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFileBytes(dir / "out.txt");
  run.err = ReadFileBytes(dir / "err.txt");
  // Taken away again so that the folder holds just what the render wrote, and a second run in it
  // starts from the same state.
  fs::remove(dir / "out.txt");
  fs::remove(dir / "err.txt");
  return run;
}

// Only the line that names the written file.
bool IsTheRenderLine(const std::string& err, const std::string& name) {
  // The first newline being the last character proves that there is a single line, so a warning
  // before or after it makes this false.
  return err.starts_with("yule-render: wrote " + name + " (") &&
         err.ends_with(" s)\n") && err.find('\n') == err.size() - 1;
}

// Runs the built program from a folder that starts empty, so whatever data it finds there was put
// there by the test.
class RenderDataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!fs::exists(built_)) GTEST_SKIP() << "not built";
  }

  const fs::path built_ = fs::path(YULE_BINARY_DIR) / "yule-render";
  TempDir empty_;
};

TEST_F(RenderDataFolderTest, ABuildThatWasNeverInstalledReadsItsSourceTree) {
  const ProgramRun run =
      RunIn(empty_.path(), built_, "--keys 1:Alt-X quit.gif");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(IsTheRenderLine(run.err, "quit.gif")) << run.err;
  // The closing text goes to standard output, so some output shows that a FINALE.TXT was found and
  // read.
  EXPECT_FALSE(run.out.empty());
  EXPECT_TRUE(testing::ReadGif(empty_.path() / "quit.gif").has_value());
}

// A person's own letter beside them, without the rest of a greeting.
TEST_F(RenderDataFolderTest, APartialFolderIsNamedBeforeTheShow) {
  // One file of the set is not enough for the current folder to be chosen: TREEPIC.IMG is looked
  // for beside it, and the source tree's data plays when it is absent.
  empty_.Write("LETTER.TXT", "Dear all\r\n");
  const ProgramRun run =
      RunIn(empty_.path(), built_, "--keys 1:Alt-X quit.gif");
  EXPECT_EQ(run.code, 0) << run.err;
  const std::string here = empty_.path().string();
  EXPECT_TRUE(run.err.starts_with(
      "yule-render: warning: the current folder " + here +
      " holds LETTER.TXT but not TREEPIC.IMG, so " +
      fs::path(YULE_DATA_DIR).string() + " plays instead; --data . plays "))
      << run.err;
  // The warning is one line, followed by one more; the render itself still succeeds.
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
}

TEST_F(RenderDataFolderTest, WithNoDataAnywhereItWarnsAndSaysWhereItLooked) {
  // A copy away from its build tree, with no installed folder beside it.
  TempDir place;
  // The installed folder is sought relative to the program, at ../share/yule from its own folder.
  // With the copy in place/bin that is place/share/yule, which does not exist yet.
  fs::create_directory(place.path() / "bin");
  const fs::path copy = place.path() / "bin/yule-render";
  fs::copy_file(built_, copy);
  const ProgramRun run = RunIn(empty_.path(), copy, "--keys 1:Alt-X quit.gif");
  // The exit code is the number of the run-time error, here 2 for a file that was not found.
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.out, "");
  const std::string here = empty_.path().string();
  const std::string installed = (place.path() / "share/yule").string();
  // Missing files are warnings, listed in the order the scenes need them, and the show starts all
  // the same. The first file it opens then ends it, and the last line names both places that were
  // searched.
  EXPECT_EQ(run.err,
            "yule-render: warning: TREEPIC.IMG is missing from " + here +
                ": the show will stop at the zoom into the tree (scene tree)\n"
                "yule-render: warning: LETTER.TXT is missing from " +
                here +
                ": the show will stop at the letter (scene letter)\n"
                "yule-render: warning: EARTH3.IMG is missing from " +
                here +
                ": the show will stop at the gift box (scene box)\n"
                "yule-render: warning: FINALE.TXT is missing from " +
                here +
                ": the show will stop at the closing text (scene end)\n"
                "Runtime error 2: TREEPIC.IMG: file not found\n"
                "yule-render: the show's files were read from " +
                here + " (looked in " + here + " and " + installed +
                "; --data DIR names another)\n");
  EXPECT_FALSE(fs::exists(empty_.path() / "quit.gif"));

  // Moved with its installed folder, it finds that.
  fs::create_directories(place.path() / "share/yule");
  TempDir data;
  data.CopyAllData();
  for (const auto& entry : fs::directory_iterator(data.path())) {
    fs::copy_file(entry.path(),
                  place.path() / "share/yule" / entry.path().filename());
  }
  // Same program, same current folder and same keys as before; the filled share/yule is the one
  // difference, so the success must come from it.
  const ProgramRun moved =
      RunIn(empty_.path(), copy, "--keys 1:Alt-X quit.gif");
  EXPECT_EQ(moved.code, 0) << moved.err;
  EXPECT_TRUE(IsTheRenderLine(moved.err, "quit.gif")) << moved.err;
}

TEST_F(RenderDataFolderTest, DataNamesTheFolderAndAMissingFileIsTold) {
  TempDir data;
  data.CopyAllData();
  // A closing text unlike the shipped one, so that "Bye" on standard output proves which folder
  // was read. The CR LF in the file comes out as a plain newline.
  data.Write("FINALE.TXT", "Bye\r\n");
  const std::string folder = data.path().string();
  const ProgramRun run = RunIn(
      empty_.path(), built_, "--data '" + folder + "' --keys 1:Alt-X quit.gif");
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "Bye\n");
  EXPECT_TRUE(IsTheRenderLine(run.err, "quit.gif")) << run.err;

  fs::remove(data.path() / "EARTH3.IMG");
  // There are no keys here, so the show plays on its own until the gift box needs EARTH3.IMG. The
  // frames written up to then must not be left behind as missing.gif. This run also uses the
  // joined spelling of --data.
  const ProgramRun missing =
      RunIn(empty_.path(), built_, "--data='" + folder + "' missing.gif");
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err,
            "yule-render: warning: EARTH3.IMG is missing from " + folder +
                ": the show will stop at the gift box (scene box)\n"
                "Runtime error 2: EARTH3.IMG: file not found\n"
                "yule-render: the show's files were read from " +
                folder + " (given with --data)\n");
  EXPECT_FALSE(fs::exists(empty_.path() / "missing.gif"));
}

}  // namespace
}  // namespace yule
