#include "convert/convert_main.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::Rgb;
using testing::TempDir;

TEST(ConvertMainTest, HelpForTheProgramAndEachVerb) {
  const auto top = testing::RunConvertWith({"--help"});
  EXPECT_EQ(top.code, 0);
  for (const char* verb :
       {"picture", "texture", "font", "letter", "finale", "greeting"})
    EXPECT_NE(top.out.find(verb), std::string::npos) << verb;
  const auto version = testing::RunConvertWith({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("yule-convert ") + YULE_VERSION + "\n");
  const struct {
    const char* verb;
    const char* option;
  } verbs[] = {{"picture", "--focus"}, {"texture", "--no-dither"},
               {"font", "--sheet"},    {"letter", "--width"},
               {"finale", "--width"},  {"greeting", "--picture"}};
  for (const auto& v : verbs) {
    const auto run = testing::RunConvertWith({v.verb, "--help"});
    EXPECT_EQ(run.code, 0) << v.verb;
    EXPECT_NE(run.out.find(std::string("yule-convert ") + v.verb),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(v.option), std::string::npos) << v.verb;
  }
}

// Each help in the style of the other programs' (usage, what it makes,
// options), every readable format named.
TEST(ConvertMainTest, HelpsStartWithTheirUsageAndNameEveryFormat) {
  const auto top = testing::RunConvertWith({"--help"});
  EXPECT_TRUE(top.out.starts_with("Usage: yule-convert VERB ARGUMENTS"))
      << top.out;
  for (const char* format :
       {"PNG", "JPEG", "GIF", "BMP", "TGA", "PNM", "TrueType", "OpenType",
        "BDF", "PCF", "PSF", "UTF-8", "Exit codes: 0, 64"}) {
    EXPECT_NE(top.out.find(format), std::string::npos) << format;
  }
  const struct {
    std::vector<std::string> args;
    const char* usage;
  } helps[] = {
      {{"picture", "--help"},
       "Usage: yule-convert picture [OPTIONS] IN OUT.IMG\n"},
      {{"texture", "-h"}, "Usage: yule-convert texture [OPTIONS] IN OUT.IMG\n"},
      {{"font", "--help"}, "Usage: yule-convert font [OPTIONS] IN OUT.fnt\n"},
      {{"letter", "--help"},
       "Usage: yule-convert letter [OPTIONS] IN.txt OUT\n"},
      {{"finale", "--help"},
       "Usage: yule-convert finale [OPTIONS] IN.txt OUT\n"},
      {{"greeting", "--help"}, "Usage: yule-convert greeting DIR [OPTIONS]"},
  };
  for (const auto& help : helps) {
    const auto run = testing::RunConvertWith(help.args);
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.starts_with(help.usage)) << run.out;
    EXPECT_NE(run.out.find("\nOptions (--opt VALUE or --opt=VALUE"),
              std::string::npos)
        << run.out;
  }
  const auto picture = testing::RunConvertWith({"picture", "--help"});
  EXPECT_NE(picture.out.find("GIF, BMP, TGA, PNM, WebP,\nHEIC"),
            std::string::npos);
}

TEST(ConvertMainTest, AWordThatIsNoVerbIsAnsweredWithTheVerbs) {
  const std::string verbs =
      "the verbs are picture, texture, font, letter, finale, titles and "
      "greeting";
  const std::string more = " (yule-convert --help tells more)\n";
  const struct {
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {{}, "no verb given; " + verbs},
      {{"fnot", "a.ttf", "b.fnt"},
       "\"fnot\" is not a verb; " + verbs + " (did you mean font?)"},
      {{"Pitcure", "a.png", "b.img"},
       "\"Pitcure\" is not a verb; " + verbs + " (did you mean picture?)"},
      {{"greting", "dir"},
       "\"greting\" is not a verb; " + verbs + " (did you mean greeting?)"},
      {{"paint", "a.png", "b.img"}, "\"paint\" is not a verb; " + verbs},
      {{"xy"}, "\"xy\" is not a verb; " + verbs},
  };
  for (const auto& c : cases) {
    const auto run = testing::RunConvertWith(c.args);
    EXPECT_EQ(run.code, 64);
    EXPECT_EQ(run.err, "yule-convert: " + c.line + more);
    EXPECT_EQ(run.out, "");
  }
}

// A usage error after a verb points at that verb's help.
TEST(ConvertMainTest, AUsageErrorPointsAtTheHelpOfItsVerb) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"picture"},
       "yule-convert: IN is required (yule-convert picture --help tells "
       "more)\n"},
      {{"font", "a.ttf"},
       "yule-convert: OUT is required (yule-convert font --help tells more)\n"},
      {{"--nope"},
       "yule-convert: A subcommand is required (yule-convert --help tells "
       "more)\n"},
  };
  for (const auto& c : cases) {
    const auto run = testing::RunConvertWith(c.args);
    EXPECT_EQ(run.code, 64);
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(ConvertMainTest, UsageErrorsExitSixtyFourWithOneLine) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "p.png", 400, 300, [](int x, int) {
    return Rgb{static_cast<std::uint8_t>(x), 0, 0};
  });
  const std::string in = (dir.path() / "p.png").string();
  const std::string out = (dir.path() / "o.img").string();
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"paint", in, out},
      {"picture", in},
      {"picture", in, out, "extra"},
      {"picture", in, out, "--focus", "12"},
      {"picture", in, out, "--focus", "a,b"},
      {"picture", in, out, "--focus", "400,10"},
      {"picture", in, out, "--focus", "1,1", "--focus", "2,2"},
      {"letter", in, out, "--width", "31"},
      {"finale", in, out, "--width", "80"},
      {"font", in, out, "--size", "0"},
      {"greeting", (dir.path() / "g").string(), "--focus", "1,1"},
  };
  for (const auto& args : cases) {
    const auto run = testing::RunConvertWith(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(run.code, 64) << shown;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
        << shown << run.err;
    EXPECT_EQ(run.err.rfind("yule-convert: ", 0), 0u) << run.err;
  }
  EXPECT_EQ(testing::Entries(dir.path()), std::vector<std::string>{"p.png"});
}

TEST(ConvertMainTest, BadInputsAreRefusedAndLeaveNoFile) {
  TempDir dir;
  const std::filesystem::path good = dir.path() / "good.png";
  testing::WriteRgbPng(good, 400, 300, [](int x, int y) {
    return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7};
  });
  const std::vector<std::uint8_t> png = testing::FileBytes(good);
  dir.Write("cut.png", std::vector<std::uint8_t>(png.begin(),
                                                 png.begin() + png.size() / 2));
  dir.Write("photo.jpg", "This is not a photo at all, only words.\n");
  testing::WriteRgbPng(dir.path() / "tiny.png", 2, 2, [](int, int) {
    return Rgb{1, 2, 3};
  });
  dir.Write("empty.ttf", "");
  dir.Write(
      "han.bdf",
      "STARTFONT 2.1\nFONT "
      "-x-han-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
      "SIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES "
      "4\nFONT_ASCENT 12\nFONT_DESCENT 4\nCHARSET_REGISTRY \"ISO10646\"\n"
      "CHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 1\nSTARTCHAR han\n"
      "ENCODING 19968\n"
      "SWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n"
      "00\n00\n00\n00\n00\n00\nFF\n00\n00\n00\n00\n00\n00\n00\n00\n00\nENDCHAR"
      "\nENDFONT\n");
  dir.Write("latin1.txt", "gr\xFC\xDF Gott\n");
  const std::vector<std::string> inputs = testing::Entries(dir.path());
  auto path = [&](const char* name) { return (dir.path() / name).string(); };
  const struct {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"picture", path("cut.png"), path("T.IMG")},
       65,
       path("cut.png") + " is damaged ("},
      {{"picture", path("photo.jpg"), path("T.IMG")},
       65,
       path("photo.jpg") +
           " is not a picture (PNG, JPEG, GIF, BMP, TGA, PNM, WebP, HEIC, TIFF "
           "or SVG)"},
      {{"picture", path("tiny.png"), path("T.IMG")},
       65,
       path("tiny.png") + " is too small (2x2 pixels; at least 80x50)"},
      {{"texture", path("tiny.png"), path("E.IMG")},
       65,
       path("tiny.png") + " is too small (2x2 pixels; at least 74x37)"},
      {{"picture", path("none.png"), path("T.IMG")},
       66,
       "cannot open " + path("none.png")},
      {{"font", path("empty.ttf"), path("f.fnt")},
       65,
       path("empty.ttf") +
           " is not a font (TrueType, OpenType, BDF, PCF or PSF)"},
      {{"font", path("han.bdf"), path("f.fnt")},
       65,
       path("han.bdf") + " has no glyphs for code page 437"},
      {{"letter", path("latin1.txt"), path("L.TXT")},
       65,
       path("latin1.txt") + ": not UTF-8 at line 1, column 3 (byte FC)"},
      {{"picture", path("good.png"), path("no/such/folder/T.IMG")},
       73,
       "cannot write " + path("no/such/folder/T.IMG")},
      {{"greeting", path("G"), "--picture", path("cut.png")},
       65,
       path("cut.png")},
  };
  for (const auto& c : cases) {
    const auto run = testing::RunConvertWith(c.args);
    EXPECT_EQ(run.code, c.code) << c.message;
    EXPECT_EQ(run.err.rfind("yule-convert: " + c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_EQ(testing::Entries(dir.path()), inputs) << c.message;
  }
}

TEST(ConvertMainTest, OutputReplacesAnOldFileWholeAndKeepsItOnFailure) {
  TempDir dir;
  dir.Write("T.IMG", "old");
  dir.Write("bad.png", "no picture");
  const auto failed =
      testing::RunConvertWith({"picture", (dir.path() / "bad.png").string(),
                               (dir.path() / "T.IMG").string()});
  EXPECT_EQ(failed.code, 65);
  EXPECT_EQ(testing::FileBytes(dir.path() / "T.IMG"),
            (std::vector<std::uint8_t>{'o', 'l', 'd'}));
  testing::WriteRgbPng(dir.path() / "ok.png", 320, 200, [](int, int) {
    return Rgb{0, 0, 0};
  });
  EXPECT_EQ(
      testing::RunConvertWith({"picture", (dir.path() / "ok.png").string(),
                               (dir.path() / "T.IMG").string()})
          .code,
      0);
  EXPECT_EQ(testing::FileBytes(dir.path() / "T.IMG").size(), 64768u);
  EXPECT_EQ(testing::Entries(dir.path()),
            (std::vector<std::string>{"T.IMG", "bad.png", "ok.png"}));
}

}  // namespace
}  // namespace yule
