// Where yule-convert's outputs go when a name is not a plain new file, and
// which outputs are refused before any work.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "support/special_files.h"
#include "support/test_machine.h"

namespace yule {
namespace {

namespace fs = std::filesystem;
using testing::Entries;
using testing::FileBytes;
using testing::RunConvertWith;
using testing::TempDir;

std::string Text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A folder with a letter to convert, and what the letter becomes.
class ConvertOutputsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("in.txt", "Dear you,\nmerry Christmas!\n");
    const auto run = RunConvertWith({"letter", Path("in.txt"), Path("L.TXT")});
    ASSERT_EQ(run.code, 0) << run.err;
    letter_ = Text(FileBytes(dir_.path() / "L.TXT"));
    fs::remove(dir_.path() / "L.TXT");
  }
  std::string Path(const std::string& name) const {
    return (dir_.path() / name).string();
  }

  TempDir dir_;
  std::string letter_;
};

// A FIFO, a character device and links to them are written into in place,
// staged in TMPDIR; nothing is created beside them.
TEST_F(ConvertOutputsTest, StreamsAreWrittenIntoInPlace) {
  TempDir staging;
  testing::FifoReader fifo(dir_.path() / "fifo");
  fs::create_symlink("fifo", dir_.path() / "to-fifo");
  const bool device = testing::MakeNullDevice(dir_.path() / "null");
  if (device) fs::create_symlink("null", dir_.path() / "to-null");
  const std::vector<std::string> before = Entries(dir_.path());
  const testing::ScopedTmpdir tmpdir(staging.path());
  for (const char* name : {"fifo", "to-fifo", "null", "to-null"}) {
    if (!device && std::string(name).ends_with("null")) continue;
    const auto run = RunConvertWith({"letter", Path("in.txt"), Path(name)});
    EXPECT_EQ(run.code, 0) << name << ": " << run.err;
    EXPECT_EQ(Entries(dir_.path()), before) << name;
    EXPECT_TRUE(Entries(staging.path()).empty()) << name;
  }
  EXPECT_EQ(fifo.Collect(), letter_ + letter_);
  EXPECT_TRUE(fs::is_fifo(dir_.path() / "fifo"));
  if (!device) GTEST_SKIP() << "mknod is not allowed here: no device tried";
  EXPECT_TRUE(fs::is_character_file(dir_.path() / "null"));
}

// Standard output a pipe: the bytes arrive in it, the note goes to
// standard error instead, and nothing is created.
TEST_F(ConvertOutputsTest, StandardOutputThroughAPipeGetsTheBytesAlone) {
  const std::vector<std::string> before = Entries(dir_.path());
  const testing::PipedRun run =
      testing::RunPiped(dir_.path(), fs::path(YULE_BINARY_DIR) / "yule-convert",
                        {"letter", "in.txt", "/dev/stdout"});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, letter_);
  EXPECT_NE(run.err.find("wrote /dev/stdout"), std::string::npos) << run.err;
  EXPECT_EQ(Entries(dir_.path()), before);
}

// A link to a file stays a link; the file it names gets the letter.
TEST_F(ConvertOutputsTest, ALinkToAFileReplacesTheFileAndStays) {
  fs::create_directory(dir_.path() / "elsewhere");
  dir_.Write("elsewhere/L.TXT", "old");
  fs::create_symlink("elsewhere/L.TXT", dir_.path() / "L.TXT");
  const auto run = RunConvertWith({"letter", Path("in.txt"), Path("L.TXT")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir_.path() / "L.TXT"));
  EXPECT_EQ(Text(FileBytes(dir_.path() / "elsewhere" / "L.TXT")), letter_);
  EXPECT_EQ(Entries(dir_.path() / "elsewhere"),
            std::vector<std::string>{"L.TXT"});
}

// A file with another hard link is replaced as any file is; the other
// link keeps the earlier output, and a warning says so.
TEST_F(ConvertOutputsTest, AFileWithAnotherLinkIsReplacedAndTheSplitSaid) {
  dir_.Write("L.TXT", "old");
  fs::create_hard_link(dir_.path() / "L.TXT", dir_.path() / "kept.txt");
  const auto run = RunConvertWith({"letter", Path("in.txt"), Path("L.TXT")});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, "yule-convert: warning: " + Path("L.TXT") +
                         ": it had 2 hard links; the others keep the "
                         "earlier output\n");
  EXPECT_EQ(Text(FileBytes(dir_.path() / "L.TXT")), letter_);
  EXPECT_EQ(Text(FileBytes(dir_.path() / "kept.txt")), "old");
}

// Names of every length a folder takes work, for files and greetings.
TEST_F(ConvertOutputsTest, NamesOfTheLongestLegalLengthWork) {
  for (const std::size_t length : {240u, 250u, 255u}) {
    const std::string name(length, 'n');
    const auto run = RunConvertWith({"letter", Path("in.txt"), Path(name)});
    EXPECT_EQ(run.code, 0) << length << ": " << run.err;
    EXPECT_EQ(Text(FileBytes(dir_.path() / name)), letter_) << length;
    fs::remove(dir_.path() / name);
  }
  testing::WriteRgbPng(dir_.path() / "photo.png", 320, 200,
                       [](int, int) { return testing::Rgb{}; });
  const std::string folder(255, 'g');
  const auto run =
      RunConvertWith({"greeting", Path(folder), "--picture", Path("photo.png"),
                      "--data", testing::DataDir().string()});
  EXPECT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(Entries(dir_.path() / folder).size(), 5u);
  EXPECT_EQ(Entries(dir_.path()),
            (std::vector<std::string>{folder, "in.txt", "photo.png"}));
}

// What cannot be written is refused with 73 before the conversion: the
// input is missing, which the conversion would report as 66.
TEST_F(ConvertOutputsTest, WhatCannotBeWrittenIsRefusedBeforeTheWork) {
  const fs::path locked = testing::UnwritableFolder(dir_.path());
  fs::create_symlink("nowhere", dir_.path() / "dangling");
  const bool socket = testing::MakeSocket(dir_.path() / "socket");
  const bool block = testing::MakeBlockDevice(dir_.path() / "disk");
  const std::vector<std::string> before = Entries(dir_.path());
  const struct {
    std::string out;
    std::string why;
  } cases[] = {
      {Path("dangling"), "it is a symbolic link to nothing"},
      {Path("socket"), "it is a socket"},
      {Path("disk"), "it is a block device"},
      {Path("no/L.TXT"), "No such file or directory"},
      {Path("in.txt/L.TXT"), "Not a directory"},
      {Path(std::string(256, 'n')), "File name too long"},
      {(locked / "L.TXT").string(), ""},
  };
  for (const auto& c : cases) {
    if ((!socket && c.out == Path("socket")) ||
        (!block && c.out == Path("disk"))) {
      continue;
    }
    const auto run = RunConvertWith({"letter", Path("missing.txt"), c.out});
    EXPECT_EQ(run.code, 73) << c.out << ": " << run.err;
    EXPECT_EQ(
        run.err.find("yule-convert: cannot write " + c.out + ": " + c.why), 0u)
        << run.err;
    EXPECT_EQ(Entries(dir_.path()), before) << c.out;
  }
  const auto greeting = RunConvertWith(
      {"greeting", Path("no/G"), "--picture", Path("missing.png")});
  EXPECT_EQ(greeting.code, 73) << greeting.err;
  EXPECT_EQ(greeting.err.find("yule-convert: cannot make " + Path("no/G")), 0u)
      << greeting.err;
}

// --sheet naming the font's own output, by any spelling, is a usage error
// before anything is read or written.
TEST_F(ConvertOutputsTest, ASheetThatIsTheFontItselfIsRefused) {
  dir_.Write("font.bdf", testing::BdfFont({{'A', std::vector(16, 0x18)}}));
  dir_.Write("old.fnt", "old");
  fs::create_directory_symlink(".", dir_.path() / "here");
  const std::vector<std::string> before = Entries(dir_.path());
  const std::pair<std::string, std::string> cases[] = {
      {Path("new.fnt"), Path("new.fnt")},
      {Path("new.fnt"), Path("./x/../new.fnt")},
      {Path("new.fnt"), Path("here/new.fnt")},
      {Path("old.fnt"), Path("here/old.fnt")},
  };
  for (const auto& [out, sheet] : cases) {
    const auto run =
        RunConvertWith({"font", Path("font.bdf"), out, "--sheet", sheet});
    EXPECT_EQ(run.code, 64) << sheet << ": " << run.err;
    EXPECT_EQ(run.err, "yule-convert: --sheet " + sheet +
                           " names the font's own file; give the sheet a "
                           "name of its own\n");
    EXPECT_EQ(Entries(dir_.path()), before) << sheet;
  }
  EXPECT_EQ(Text(FileBytes(dir_.path() / "old.fnt")), "old");
}

// Every file under `folder` with its bytes, by path.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    files[entry.path().string()] =
        entry.is_regular_file() ? Text(FileBytes(entry.path())) : "";
  }
  return files;
}

// An input that is also an output, under any name for it (the same name, a
// symbolic link, a hard link, another path), is refused before any work,
// for every verb, and every file stays as it was.
TEST_F(ConvertOutputsTest, AnInputThatIsAlsoTheOutputIsRefused) {
  const auto grey = [](int x, int y) {
    return testing::Rgb{static_cast<std::uint8_t>(x),
                        static_cast<std::uint8_t>(y), 9};
  };
  testing::WriteRgbPng(Path("in.png"), 80, 60, grey);
  testing::WriteRgbPng(Path("map.png"), 120, 60, grey);
  dir_.Write("font.bdf", testing::BdfFont({{'A', std::vector(16, 0x18)}}));
  dir_.Write("titles.txt", "Frohe Festtage!\nFrohe Weihnachten!\n");
  fs::create_directory(Path("sub"));
  fs::create_directory_symlink(".", Path("here"));
  fs::create_symlink("map.png", Path("map-link.png"));
  fs::create_symlink("in.txt", Path("in-link.txt"));
  fs::create_hard_link(Path("font.bdf"), Path("font-hard.fnt"));
  fs::create_hard_link(Path("titles.txt"), Path("titles-hard.txt"));
  fs::create_directory(Path("old"));
  fs::copy_file(Path("in.png"), Path("old/TREEPIC.IMG"));
  dir_.Write("old/LETTER.TXT", "the old letter");
  dir_.Write("old/TITLES.TXT", "Old\nTitles\n");
  const std::map<std::string, std::string> before = Snapshot(dir_.path());
  const struct {
    std::vector<std::string> args;
    std::string input;
    std::string output;
  } cases[] = {
      {{"picture", "in.png", "in.png"}, "in.png", "in.png"},
      {{"texture", "map.png", "map-link.png"}, "map.png", "map-link.png"},
      {{"font", "font.bdf", "font-hard.fnt"}, "font.bdf", "font-hard.fnt"},
      {{"font", "font.bdf", "new.fnt", "--sheet", "here/font.bdf"},
       "font.bdf",
       "here/font.bdf"},
      {{"letter", "in.txt", "sub/../in.txt"}, "in.txt", "sub/../in.txt"},
      {{"finale", "in-link.txt", "in.txt"}, "in-link.txt", "in.txt"},
      {{"titles", "titles.txt", "titles-hard.txt"},
       "titles.txt",
       "titles-hard.txt"},
      {{"greeting", "in.png", "--picture", "in.png"}, "in.png", "in.png"},
      {{"greeting", "old", "--picture", "old/TREEPIC.IMG"},
       "old/TREEPIC.IMG",
       "old/TREEPIC.IMG"},
      {{"greeting", "here/old", "--picture", "in.png", "--letter",
        "old/LETTER.TXT"},
       "old/LETTER.TXT",
       "here/old/LETTER.TXT"},
      {{"greeting", "old", "--picture", "in.png", "--titles", "old/TITLES.TXT"},
       "old/TITLES.TXT",
       "old/TITLES.TXT"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args;
    for (const std::string& arg : c.args) {
      args.push_back(arg.starts_with('-') || arg == c.args[0] ? arg
                                                              : Path(arg));
    }
    const auto run = RunConvertWith(args);
    EXPECT_EQ(run.code, 64) << c.args[0] << " " << c.output << ": " << run.err;
    EXPECT_EQ(run.err, "yule-convert: " + Path(c.input) +
                           " is also the output (" + Path(c.output) +
                           "); give the output a name of its own\n");
    EXPECT_EQ(Snapshot(dir_.path()), before) << c.args[0] << " " << c.output;
  }
  // The folder's own TITLES.TXT is no output when no titles are given.
  const auto run =
      RunConvertWith({"greeting", Path("old"), "--picture", Path("in.png"),
                      "--letter", Path("old/TITLES.TXT")});
  EXPECT_EQ(run.code, 0) << run.err;
}

}  // namespace
}  // namespace yule
