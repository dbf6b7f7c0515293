/*
 * Runs the greeting command into temporary folders and checks its exit code, its messages and the
 * bytes it leaves there. Expected files come from the show's own data folder, from the picture
 * verb run on the same photo, or from text written out in the test. Two tests go on to play the
 * finished folder through the renderer, one comparing pixels of the GIF and one the closing text.
 * The others cover running again into a folder that already has files, leaving out the picture,
 * and refusals that must leave the disk as it was. Each test works in a TempDir of its own, so
 * their order does not matter.
 */
#include "convert/greeting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::Rgb;
using testing::TempDir;

// Red jumps every 40 columns, green grows down the rows and blue mixes both, so a shifted, cropped
// or transposed picture gives other pixels. The casts wrap: green reaches 256 at row 512 and
// starts again from 0.
Rgb Stripes(int x, int y) {
  return {static_cast<std::uint8_t>((x / 40) % 2 ? 230 : 20),
          static_cast<std::uint8_t>(y / 2),
          static_cast<std::uint8_t>((x * 3 + y) % 256)};
}

// A BDF font whose every printable ASCII glyph has the given rows.
std::string Bdf(int row) {
  std::vector<std::pair<int, std::vector<int>>> glyphs;
  // The 94 codes from 0x21 to 0x7E; the space has no glyph in this font.
  for (int c = 0x21; c < 0x7F; ++c)
    glyphs.emplace_back(c, std::vector(16, row));
  return testing::BdfFont(glyphs);
}

// In byte order, capitals before small letters, because tests compare it whole with the sorted
// listing of a folder. TITLES.TXT is not among them: a greeting has that file only when titles are
// given.
const std::vector<std::string> kShowFiles = {
    "EARTH3.IMG", "FINALE.TXT", "LETTER.TXT", "TREEPIC.IMG", "medieval.fnt"};

TEST(GreetingTest, FolderOfConvertedAndOwnFilesPlaysAsAGifOpeningOnThePicture) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "photo.png", 800, 600, Stripes);
  dir.Write("letter.txt", "Hello from us,\nwith love.\n");
  const std::filesystem::path folder = dir.path() / "greeting";
  const auto run =
      testing::RunConvertWith({"greeting", folder.string(), "--picture",
                               (dir.path() / "photo.png").string(), "--letter",
                               (dir.path() / "letter.txt").string(), "--data",
                               testing::DataDir().string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("wrote " + folder.string() + ":"), std::string::npos)
      << run.out;
  EXPECT_EQ(testing::Entries(folder), kShowFiles);
  // The converted letter has CR LF line ends and a closing 0x1A byte.
  const std::string letter = "Hello from us,\r\nwith love.\r\n\x1A";
  EXPECT_EQ(testing::FileBytes(folder / "LETTER.TXT"),
            std::vector<std::uint8_t>(letter.begin(), letter.end()));
  // No option names these three, so they must be exact copies from the --data folder.
  for (const char* own : {"EARTH3.IMG", "FINALE.TXT", "medieval.fnt"})
    EXPECT_EQ(testing::FileBytes(folder / own),
              testing::FileBytes(testing::DataDir() / own))
        << own;

  const std::vector<std::uint8_t> picture =
      testing::FileBytes(folder / "TREEPIC.IMG");
  const std::filesystem::path gif = dir.path() / "greeting.gif";
  const auto render = testing::RunRender(folder, {"--to", "1", gif.string()});
  ASSERT_EQ(render.code, 0) << render.err;
  // The show opens on a cleared screen for a moment; the first frame after
  // it is the whole picture, one column to the left, with screen column
  // 319 in colour 0.
  std::vector<std::vector<std::uint8_t>> canvases;
  // The canvases are copied out of the callback's view, so they can be compared after the reader
  // has returned.
  const auto summary = testing::ReadGif(
      gif, [&](const testing::GifImage&, std::span<const std::uint8_t> canvas) {
        canvases.emplace_back(canvas.begin(), canvas.end());
      });
  ASSERT_TRUE(summary);
  ASSERT_GE(canvases.size(), 2u);
  EXPECT_TRUE(std::all_of(canvases[0].begin(), canvases[0].end(),
                          [](std::uint8_t v) { return v == 0; }));
  EXPECT_LE(summary->images[0].delay, 3);
  // These have to stop the test on failure, because the offsets below are worked out for a canvas
  // 640 pixels wide and 480 high.
  ASSERT_EQ(summary->width, 640);
  ASSERT_EQ(summary->height, 480);
  const std::vector<std::uint8_t>& first = canvases[1];
  for (int canvas_y = 0; canvas_y < 480; ++canvas_y) {
    // 200 picture rows are stretched over 480 canvas rows, so a row shows three times, then two:
    // canvas rows 0 to 2 show row 0, rows 3 and 4 show row 1, and row 479 shows row 199.
    const int y = canvas_y * 200 / 480;
    for (int x = 0; x < 320; ++x) {
      // The pixels start at byte 768, 320 to a row, and screen column x shows picture column x +
      // 1. At x = 319 that index would already be the next row's first pixel, or past the end in
      // the last row, hence the fixed 0.
      const int entry = x < 319 ? picture[768 + y * 320 + x + 1] : 0;
      const Rgb expected = testing::ShownColour(picture, entry);
      // Each screen column is two canvas pixels wide, and the left one is compared. With three
      // bytes a pixel, column 10 of canvas row 1 starts at byte 3 * (640 + 20) = 1980.
      const std::uint8_t* p =
          first.data() + 3 * (static_cast<std::size_t>(canvas_y) * 640 + 2 * x);
      // Stops at the first wrong pixel; a picture that is off throughout would otherwise report up
      // to 153600 failures.
      ASSERT_EQ((Rgb{p[0], p[1], p[2]}), expected) << x << "," << y;
    }
  }
}

TEST(GreetingTest, GreetingOfFiveConvertedFilesPlaysToTheClosingText) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "photo.png", 640, 480, Stripes);
  testing::WriteRgbPng(dir.path() / "map.png", 512, 256, Stripes);
  dir.Write("letter.txt", "Dear all,\nsnow here, sun there.\n");
  dir.Write(
      "finale.txt",
      "\xE2\x95\x94\xE2\x95\x90 Frohe Weihnachten, \xC3\xA0 bient\xC3\xB4t!\n");
  // This font has ASCII glyphs only, while the finale also uses ╔, ═, à and ô. The greeting must
  // succeed all the same.
  dir.Write("cells.bdf", Bdf(0xC1));
  const std::filesystem::path folder = dir.path() / "ours";
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  // All five files are named by options and no --data is given, so the output may not mention the
  // show's own files.
  const auto run = testing::RunConvertWith(
      {"greeting", folder.string(), "--picture", path("photo.png"), "--texture",
       path("map.png"), "--letter", path("letter.txt"), "--finale",
       path("finale.txt"), "--font", path("cells.bdf")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out.find("the show's own"), std::string::npos) << run.out;
  EXPECT_EQ(testing::Entries(folder), kShowFiles);
  const auto render = testing::RunRender(folder, {path("ours.gif")});
  EXPECT_EQ(render.code, 0) << render.err;
  // The finale went in as UTF-8 and has to come back from the renderer as the same UTF-8, box
  // drawing and accents included.
  EXPECT_NE(render.out.find("\xE2\x95\x94\xE2\x95\x90 Frohe Weihnachten, "
                            "\xC3\xA0 bient\xC3\xB4t!"),
            std::string::npos)
      << render.out;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Run again into its folder, a greeting changes the files its options name,
// fills those missing from the show's own, and keeps the rest, and the
// person's other files, byte for byte.
TEST(GreetingTest, RunIntoItsFolderChangesWhatItNamesAndFillsWhatIsMissing) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "photo.png", 400, 300, Stripes);
  // The same stripes with x and y exchanged, so that the second run's picture cannot be mistaken
  // for the first one's.
  testing::WriteRgbPng(dir.path() / "new.png", 400, 300,
                       [](int x, int y) { return Stripes(y, x); });
  dir.Write("titles.txt", "Frohe Festtage!\nFrohe Weihnachten!\n");
  dir.Write("finale.txt", "Auf Wiedersehen!\n");
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  const std::filesystem::path folder = dir.path() / "g";
  // Puts the verb, the folder and --data in front of the options of each run; the vector is taken
  // by value, so it can be changed here.
  auto greeting = [&](std::vector<std::string> options) {
    options.insert(options.begin(), {"greeting", folder.string(), "--data",
                                     testing::DataDir().string()});
    return testing::RunConvertWith(options);
  };
  ASSERT_EQ(
      greeting({"--picture", path("photo.png"), "--titles", path("titles.txt")})
          .code,
      0);
  dir.Write("g/notes.txt", "mine");
  const std::vector<std::string> edited = {
      "EARTH3.IMG", "medieval.fnt", "LETTER.TXT", "FINALE.TXT", "TITLES.TXT"};
  // The files now hold text that is no picture, texture or font. A run that rebuilt or refilled
  // one of them would change its bytes, and keeping them must not depend on their being readable.
  // TREEPIC.IMG is left alone here because the next run replaces it.
  for (const std::string& name : edited) dir.Write("g/" + name, "my " + name);

  const auto again = greeting({"--picture", path("new.png")});
  ASSERT_EQ(again.code, 0) << again.err;
  for (const std::string& name : edited) {
    EXPECT_EQ(testing::FileBytes(folder / name), Bytes("my " + name)) << name;
    // The line break in front ties the name to the start of a line.
    EXPECT_NE(again.out.find("\n" + name + ": kept as it was\n"),
              std::string::npos)
        << again.out;
  }
  EXPECT_EQ(again.out.find("the show's own"), std::string::npos) << again.out;
  // The line break right after TREEPIC.IMG shows that it is the only file listed as written.
  EXPECT_NE(again.out.find("wrote " + folder.string() + ": TREEPIC.IMG\n"),
            std::string::npos)
      << again.out;
  // The picture verb, run on the same photo with its defaults, gives the bytes the greeting's
  // picture must have.
  ASSERT_EQ(
      testing::RunConvertWith({"picture", path("new.png"), path("new.img")})
          .code,
      0);
  EXPECT_EQ(testing::FileBytes(folder / "TREEPIC.IMG"),
            testing::FileBytes(dir.path() / "new.img"));

  // The next run shows all three outcomes together: the picture and finale are named and replaced,
  // the letter is missing and filled in, and the remaining files are kept.
  std::filesystem::remove(folder / "LETTER.TXT");
  const auto filled =
      greeting({"--picture", path("new.png"), "--finale", path("finale.txt")});
  ASSERT_EQ(filled.code, 0) << filled.err;
  EXPECT_NE(filled.out.find("LETTER.TXT: the show's own\n"), std::string::npos)
      << filled.out;
  EXPECT_EQ(testing::FileBytes(folder / "LETTER.TXT"),
            testing::FileBytes(testing::DataDir() / "LETTER.TXT"));
  // Unlike the letter, the finale has no 0x1A byte after its last line.
  EXPECT_EQ(testing::FileBytes(folder / "FINALE.TXT"),
            Bytes("Auf Wiedersehen!\r\n"));
  for (const char* name : {"EARTH3.IMG", "medieval.fnt", "TITLES.TXT"})
    EXPECT_EQ(testing::FileBytes(folder / name),
              Bytes(std::string("my ") + name))
        << name;
  std::vector<std::string> expected = kShowFiles;
  expected.push_back("TITLES.TXT");
  expected.push_back("notes.txt");
  // The added names do not belong at the end: TITLES.TXT sorts before TREEPIC.IMG, and the
  // folder's listing is compared in order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(testing::Entries(folder), expected);
  EXPECT_EQ(testing::FileBytes(folder / "notes.txt"), Bytes("mine"));
}

// "Our words, the show's tree": no --picture takes the show's own tree
// picture, or keeps the folder's.
TEST(GreetingTest, WithoutAPictureTheTreeIsTheShowsOwnOrTheFolders) {
  TempDir dir;
  dir.Write("letter.txt", "Dear all,\n");
  const std::filesystem::path folder = dir.path() / "g";
  auto greeting = [&](std::vector<std::string> options) {
    options.insert(options.begin(), {"greeting", folder.string(), "--data",
                                     testing::DataDir().string(), "--letter",
                                     (dir.path() / "letter.txt").string()});
    return testing::RunConvertWith(options);
  };
  const auto made = greeting({});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_NE(made.out.find("TREEPIC.IMG: the show's own\n"), std::string::npos)
      << made.out;
  EXPECT_EQ(testing::FileBytes(folder / "TREEPIC.IMG"),
            testing::FileBytes(testing::DataDir() / "TREEPIC.IMG"));

  // Text in place of a picture: if the second run fetched the show's tree again, these bytes would
  // be gone.
  dir.Write("g/TREEPIC.IMG", "my tree");
  const auto again = greeting({});
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_NE(again.out.find("TREEPIC.IMG: kept as it was\n"), std::string::npos)
      << again.out;
  EXPECT_EQ(testing::FileBytes(folder / "TREEPIC.IMG"), Bytes("my tree"));

  // A zoom to aim needs a picture to convert.
  std::filesystem::remove_all(folder);
  // The folder was removed just before, so the last check of this test shows that neither refused
  // run creates it.
  const auto aimless = greeting({"--focus", "10,10"});
  EXPECT_EQ(aimless.code, 64);
  EXPECT_NE(aimless.err.find("--focus requires --picture"), std::string::npos)
      << aimless.err;
  const auto close = greeting({"--close"});
  EXPECT_EQ(close.code, 64);
  EXPECT_NE(close.err.find("--close requires --picture"), std::string::npos)
      << close.err;
  EXPECT_FALSE(std::filesystem::exists(folder));
}

// --close makes the greeting's picture as the picture verb's --close does:
// the close-up, not the largest crop the default takes.
TEST(GreetingTest, CloseGivesThePictureVerbsCloseUp) {
  TempDir dir;
  // A flat grey photo with one detailed spot, an 80 by 60 patch at 500,100 chequered in squares of
  // three pixels. The spot is off centre, so a close-up of it differs clearly from a crop of the
  // whole photo.
  testing::WriteRgbPng(dir.path() / "photo.png", 800, 600, [](int x, int y) {
    const bool patch = x >= 500 && x < 580 && y >= 100 && y < 160;
    const std::uint8_t level = patch && (x / 3 + y / 3) % 2 ? 230 : 120;
    return Rgb{level, level, level};
  });
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  for (const char* name : {"close.img", "whole.img"}) {
    std::vector<std::string> args = {"picture", path("photo.png"), path(name)};
    // The comparison goes through std::string because two char pointers would compare by address,
    // not by text.
    if (name == std::string("close.img")) args.push_back("--close");
    ASSERT_EQ(testing::RunConvertWith(args).code, 0) << name;
  }
  const auto run = testing::RunConvertWith(
      {"greeting", path("g"), "--picture", path("photo.png"), "--close",
       "--data", testing::DataDir().string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::uint8_t> made =
      testing::FileBytes(dir.path() / "g" / "TREEPIC.IMG");
  EXPECT_EQ(made, testing::FileBytes(dir.path() / "close.img"));
  // Without this check, the one above would also pass if --close had no effect in either verb.
  EXPECT_NE(made, testing::FileBytes(dir.path() / "whole.img"));
}

TEST(GreetingTest, AFileThatCannotBeReplacedStopsItBeforeAnyIsWritten) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "photo.png", 400, 300, Stripes);
  const std::filesystem::path folder = dir.path() / "g";
  // A folder already stands where the letter belongs, and a file cannot take its place. The photo
  // and the data folder are usable, so this is the run's one obstacle.
  std::filesystem::create_directories(folder / "LETTER.TXT");
  const auto run =
      testing::RunConvertWith({"greeting", folder.string(), "--picture",
                               (dir.path() / "photo.png").string(), "--data",
                               testing::DataDir().string()});
  EXPECT_EQ(run.code, 73);
  EXPECT_NE(run.err.find("LETTER.TXT: it is a folder"), std::string::npos)
      << run.err;
  // Not even the files that could have been written, such as TREEPIC.IMG, are there, so the
  // obstacle must be found before the first write.
  EXPECT_EQ(testing::Entries(folder), std::vector<std::string>{"LETTER.TXT"});
}

TEST(GreetingTest, MissingOwnFilesAreRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "photo.png", 400, 300, Stripes);
  std::filesystem::create_directory(dir.path() / "empty");
  const auto run =
      testing::RunConvertWith({"greeting", (dir.path() / "g").string(),
                               "--picture", (dir.path() / "photo.png").string(),
                               "--data", (dir.path() / "empty").string()});
  EXPECT_EQ(run.code, 66);
  // The message has to name a file that was not found as well as the option that says where to
  // look for it.
  EXPECT_NE(run.err.find("EARTH3.IMG"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--data"), std::string::npos) << run.err;
  // The folder g itself must not exist either, so the show's files are looked for before the
  // folder is made.
  EXPECT_EQ(testing::Entries(dir.path()),
            (std::vector<std::string>{"empty", "photo.png"}));
}

}  // namespace
}  // namespace yule
