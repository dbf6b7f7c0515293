/*
 * Checks the help and message texts built from the table of output formats, and how an output name
 * selects a format and a cleaned path.
 */
#include "outputs/registry/output_formats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_machine.h"

namespace yule {
namespace {

TEST(OutputFormatsTest, TheHelpListsTheFormatsInTheOptionsColumns) {
  // Descriptions start at column 19, where continued lines are indented too. The two video names
  // are too long for that, so two spaces follow them instead.
  EXPECT_EQ(OutputHelp(),
            "  NAME.gif         an animated GIF\n"
            "  NAME.mp4, NAME.webm  an H.264 or VP9 video\n"
            "  DIR/             one PNG a distinct frame, and frames.tsv\n"
            "  NAME.html        one page that plays the show in a browser, "
            "with the\n"
            "                   show's files in it\n");
}

TEST(OutputFormatsTest, MessagesNameTheFormatsThatFit) {
  EXPECT_EQ(AcceptedOutputNames(),
            ".gif, .mp4, .webm or .html, or be a folder (DIR/)");
  // The member pointer picks the formats that have that flag. The .mp4 and .webm names share one
  // noun, so "video" appears once.
  EXPECT_EQ(OutputNouns(&OutputFormat::loops), "GIF");
  EXPECT_EQ(OutputNouns(&OutputFormat::scaled), "GIF or video");
  EXPECT_EQ(OutputExtensions(&OutputFormat::takes_fps), ".mp4, .webm");
}

TEST(OutputFormatsTest, AFolderIsChosenByItsSlashOrBecauseItIsOne) {
  testing::TempDir dir;
  const std::string folder = dir.path().string();
  // Both are real folders: one has a known extension, the other does not.
  std::filesystem::create_directory(dir.path() / "old.gif");
  std::filesystem::create_directory(dir.path() / "frames.d");
  struct Case {
    std::string name;
    std::string_view pattern;
    std::string path;
  };
  // Extensions match in either case, but need their dot: "webm" alone is no format. Trailing
  // slashes are removed from the path, except from "/" itself. An extension wins over being a
  // folder unless a slash ends the name.
  for (const Case& c : std::vector<Case>{
           {"show.GIF", "*.gif", "show.GIF"},
           {"frames//", "DIR/", "frames"},
           {"/", "DIR/", "/"},
           {folder, "DIR/", folder},
           {folder + "/x.html", "*.html", folder + "/x.html"},
           {"show.png", "none", "show.png"},
           {"webm", "none", "webm"},
           // A folder named like a file asks for the file, to be refused.
           {folder + "/old.gif", "*.gif", folder + "/old.gif"},
           {folder + "/old.gif/", "DIR/", folder + "/old.gif"},
           {folder + "/frames.d", "DIR/", folder + "/frames.d"},
       }) {
    const OutputChoice choice = ChooseOutputFormat(c.name);
    EXPECT_EQ(choice.path, c.path) << c.name;
    // A null format stands for no match and is compared as "none".
    EXPECT_EQ(choice.format != nullptr ? choice.format->pattern : "none",
              c.pattern)
        << c.name;
  }
}

}  // namespace
}  // namespace yule
