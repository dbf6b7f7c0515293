/*
 * Runs the renderer from its argument list to the finished file and checks the exit code, both
 * output streams and what is left in the output folder. The fixture keeps the show's files and the
 * outputs in separate temporary folders, so a leftover partial file is seen at once. Most tests go
 * through RunRender and quit the show at one second with Alt-X to stay short. Outputs are then
 * read back with the decoders instead of being trusted by their size. A recurring rule is that a
 * failed render leaves no output and prints no closing text.
 */
#include "hosts/render/render_main.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "hosts/render/render_summary.h"
#include "platform/clock.h"
#include "support/default_signals.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::FolderEntries;
using testing::ReadFileBytes;
using testing::ReadFrameRows;
using testing::ReadGif;
using testing::RunRender;
using testing::TempDir;

// The shipped files with a short closing text.
class RenderMainTest : public ::testing::Test {
 protected:
  // With a fixed FINALE.TXT, a show that reached its end is known by exactly "Bye" and a newline
  // on standard output.
  RenderMainTest() {
    data_.CopyAllData();
    data_.Write("FINALE.TXT", "Bye\r\n");
  }
  // A trailing slash in `name` survives the join, so Out("frames/") still asks for a folder of
  // frames.
  std::string Out(const std::string& name) const {
    return (out_.path() / name).string();
  }

  TempDir data_;
  TempDir out_;
};

// An output that is one of the show's files, through a link or a hard link,
// is refused before the show plays (yule-render) or the poster is made
// (yule-poster), and the file keeps its bytes.
TEST_F(RenderMainTest, AFileOfTheShowIsNeverItsOutput) {
  namespace fs = std::filesystem;
  fs::create_symlink(data_.path() / "LETTER.TXT", Out("letter.gif"));
  fs::create_hard_link(data_.path() / "TREEPIC.IMG", Out("tree.mp4"));
  fs::create_symlink(data_.path() / "FINALE.TXT", Out("finale.html"));
  fs::create_hard_link(data_.path() / "EARTH3.IMG", Out("earth.png"));
  // The test writes this file itself, so the link made next has a target.
  data_.Write("FINALE.FNT", std::string(4096, '\0'));
  fs::create_symlink(data_.path() / "FINALE.FNT", Out("font.webm"));
  // Kept before the runs, to compare with the files afterwards.
  const std::string letter = ReadFileBytes(data_.path() / "LETTER.TXT");
  const std::string tree = ReadFileBytes(data_.path() / "TREEPIC.IMG");
  const std::string earth = ReadFileBytes(data_.path() / "EARTH3.IMG");
  const std::pair<std::string, std::string> cases[] = {
      {"letter.gif", "LETTER.TXT"},
      {"tree.mp4", "TREEPIC.IMG"},
      {"finale.html", "FINALE.TXT"},
      {"font.webm", "FINALE.FNT"},
  };
  for (const auto& [output, input] : cases) {
    const auto run = RunRender(data_.path(), {"--quiet", Out(output)});
    // Refused as a usage error, with a message that names both the show's file and the output that
    // leads to it.
    EXPECT_EQ(run.code, 64) << output << ": " << run.err;
    EXPECT_EQ(run.err, "yule-render: " + (data_.path() / input).string() +
                           " is also the output (" + Out(output) +
                           "); give the output a name of its own\n");
  }
  const fs::path poster = fs::path(YULE_BINARY_DIR) / "yule-poster";
  // The poster program may not be built; the cases above are checked either way.
  if (fs::exists(poster)) {
    const std::string command = "'" + poster.string() + "' '" +
                                data_.path().string() + "' '" +
                                Out("earth.png") + "' 2> " + Out("err.txt");
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 64) << status;
    EXPECT_EQ(ReadFileBytes(Out("err.txt")),
              "yule-poster: " + (data_.path() / "EARTH3.IMG").string() +
                  " is also the output (" + Out("earth.png") +
                  "); give the output a name of its own\n");
  }
  // A refusal alone would not do: an output opened too early could already have emptied the file
  // behind the link.
  EXPECT_EQ(ReadFileBytes(data_.path() / "LETTER.TXT"), letter);
  EXPECT_EQ(ReadFileBytes(data_.path() / "TREEPIC.IMG"), tree);
  EXPECT_EQ(ReadFileBytes(data_.path() / "EARTH3.IMG"), earth);
}

// `message` is a part of the expected error line, not the whole of it.
struct UsageCase {
  std::vector<std::string> args;
  std::string message;
};

TEST_F(RenderMainTest, BadArgumentsAreRefusedBeforeAnythingRuns) {
  const std::string gif = Out("a.gif");
  const std::string mp4 = Out("a.mp4");
  const std::string frames = Out("frames/");
  // Some cases are close to being valid. Equal --from and --to are refused because the range would
  // be empty, a repeated option is refused even with the same value, and "0x10" is refused because
  // numbers are read as plain decimals. Out("") names a folder that exists, so the case with two
  // --data options fails for the repetition and not for the folder.
  const std::vector<UsageCase> cases = {
      {{}, "no output given"},
      {{Out("a.txt")}, "must end in .gif, .mp4, .webm or .html"},
      {{"--keys", "1:Esc", Out("a.html")},
       "--keys is for a recording, not a page"},
      {{"--no-autoplay", Out("a.html")}, "--no-autoplay is for a recording"},
      {{"--finale-seconds", "3", Out("a.html")},
       "--finale-seconds is for a recording, not a page"},
      {{"--loop", Out("a.html")}, "--loop is for a GIF output"},
      {{"--lang", "de", gif}, "--lang is for a page output (.html)"},
      {{"--lang", "deutsch", Out("a.html")},
       "--lang \"deutsch\": expected a language tag such as de or pt-BR"},
      {{"--lang", "pt-", Out("a.html")}, "--lang \"pt-\""},
      {{Out("noextension")}, "must end in"},
      {{""}, "the output name is empty"},
      {{"--keys", "1:Bogus", gif},
       "key script item \"1:Bogus\": unknown key \"Bogus\""},
      {{"--keys", "1:Esc snow+2:Esc", gif},
       "key script item \"snow+2:Esc\": unknown scene"},
      {{"--keys"}, "--keys needs a value"},
      {{"--from=", gif}, "--from \"\": expected emulated seconds"},
      {{"--data=", gif}, "--data \"\": no such folder"},
      {{gif, "--to"}, "--to needs a value"},
      {{"--from", "x", gif}, "--from \"x\": expected emulated seconds"},
      {{"--to", "-3", gif}, "--to \"-3\""},
      {{"--from", "3", "--to", "2", gif}, "--to must come after --from"},
      {{"--from", "3", "--to", "3", gif}, "--to must come after --from"},
      {{"--keys", "1:Esc", "--keys", "2:Esc", gif},
       "--keys is given more than once (\"1:Esc\" and \"2:Esc\")"},
      {{"--from=1", "--from", "2", gif}, "--from is given more than once"},
      {{"--to", "5", "--to=6", gif}, "--to is given more than once"},
      {{"--data", Out(""), "--data", Out(""), gif},
       "--data is given more than once"},
      {{"--data", Out("nowhere"), gif}, "\": no such folder"},
      {{"--fps", "0", mp4},
       "--fps \"0\": expected a whole number from 1 to 70"},
      {{"--fps=71", mp4}, "--fps \"71\": expected a whole number"},
      {{"--fps", "0x10", mp4}, "--fps \"0x10\""},
      {{"--fps", "35", "--fps", "35", mp4}, "--fps is given more than once"},
      {{"--fps", "35", gif}, "--fps is for a video output"},
      {{"--scale", "0", gif},
       "--scale \"0\": expected a whole number from 1 to 8"},
      {{"--scale", "9", gif}, "--scale \"9\""},
      {{"--scale", "1.5", gif}, "--scale \"1.5\""},
      {{"--scale", "1", frames}, "--scale is for a GIF or video output"},
      {{"--finale-seconds", "61", gif},
       "--finale-seconds \"61\": expected a whole number from 0 to 60"},
      {{"--finale-seconds", "-1", gif}, "--finale-seconds \"-1\""},
      {{"--page-seconds", "0", gif},
       "--page-seconds \"0\": expected a whole number from 1 to 60"},
      {{"--page-seconds=61", gif}, "--page-seconds \"61\""},
      {{"--page-seconds", "7", Out("a.html")},
       "--page-seconds is for a recording, not a page"},
      {{"--no-autoplay", "--page-seconds", "7", gif},
       "--page-seconds is for the autoplay, which --no-autoplay leaves out"},
      {{"--loop", mp4}, "--loop is for a GIF output"},
      {{"--loop", frames}, "--loop is for a GIF output"},
      {{"--frobnicate", gif}, "unknown option \"--frobnicate\""},
      {{"--frobnicate=3", gif}, "unknown option \"--frobnicate=3\""},
      {{"-x", gif}, "unknown option \"-x\""},
      {{"--Keys", "1:Esc", gif}, "unknown option \"--Keys\""},
      {{gif, Out("b.gif")}, "more than one output"},
  };
  for (const UsageCase& c : cases) {
    // The fixture's data folder is complete, so a refusal can come from the arguments and not from
    // a missing file.
    const auto result = RunRender(data_.path(), c.args);
    EXPECT_EQ(result.code, kExitUsage) << c.message;
    EXPECT_TRUE(result.err.starts_with("yule-render: ")) << result.err;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    // One line.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // Checked once after the whole table: none of the refused runs made a file or a folder.
  EXPECT_TRUE(FolderEntries(out_.path()).empty());
}

TEST_F(RenderMainTest, HelpAndVersionGoToStandardOutput) {
  // Help wins wherever it stands, even after an option that would be refused on its own, and needs
  // no output name.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--help"},
        {"-h"},
        {"--keys", "1:Esc", "-h"},
        {"--bogus", "--help"}}) {
    const auto result = RunRender(data_.path(), args);
    EXPECT_EQ(result.code, 0);
    EXPECT_TRUE(result.out.starts_with("Usage: yule-render [OPTIONS] OUTPUT\n"))
        << result.out;
    EXPECT_EQ(result.err, "");
  }
  const auto version = RunRender(data_.path(), {"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("yule-render ") + YULE_VERSION + "\n");
  EXPECT_EQ(version.err, "");
  EXPECT_TRUE(FolderEntries(out_.path()).empty());
}

TEST_F(RenderMainTest, AltXAtOneSecondEndsThroughTheClosingText) {
  const auto result =
      RunRender(data_.path(), {"--keys", "1:Alt-X", Out("quit.gif")});
  EXPECT_EQ(result.code, 0) << result.err;
  EXPECT_EQ(result.out, "Bye\n");
  // The finished file is the sole entry, so nothing temporary stays beside it.
  EXPECT_EQ(FolderEntries(out_.path()), std::vector<std::string>{"quit.gif"});
  auto gif = ReadGif(Out("quit.gif"));
  ASSERT_TRUE(gif.has_value());
  // Two images at least: one of the show, and the text screen that is held at the end.
  ASSERT_GE(gif->images.size(), 2u);
  // The text screen the show ended on stays its 5 s at the end.
  EXPECT_EQ(gif->images.back().delay, 500);
  // One line names what was written: the show up to the end of its fade
  // after the quit,
  // 1.02 s, and the text screen's 5 s.
  EXPECT_EQ(result.err,
            "yule-render: wrote " + Out("quit.gif") + " (" +
                ReadableSize(std::filesystem::file_size(Out("quit.gif"))) +
                ", 640x480, " + std::to_string(gif->images.size()) +
                " frames, 6.03 s)\n");
  // Delays are in hundredths of a second. Without the last image, which holds the text screen, the
  // sum is the length of the show itself.
  int total = 0;
  for (const auto& image : gif->images) total += image.delay;
  total -= gif->images.back().delay;
  // The quit is taken at the next scene break; the show ends soon after.
  EXPECT_GT(total, 100);
  // Between 1 and 3 s: not before the key at 1 s, and not long after it.
  EXPECT_LT(total, 300);
}

TEST_F(RenderMainTest, LoopAndScaleShapeTheGif) {
  // The picture is 320x240 at scale 1. The default scale of 2 gives 640x480, and 3 gives 960x720.
  const struct {
    std::vector<std::string> options;
    int width, height;
    bool loop;
  } cases[] = {{{}, 640, 480, false},
               {{"--loop"}, 640, 480, true},
               {{"--scale", "1"}, 320, 240, false},
               {{"--scale=3", "--loop"}, 960, 720, true}};
  for (const auto& c : cases) {
    // The range stops at 1 s, so no text screen is held and the cases stay short.
    std::vector<std::string> args = {"--keys", "1:Alt-X", "--to", "1"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back(Out("shape.gif"));
    const auto result = RunRender(data_.path(), args);
    ASSERT_EQ(result.code, 0) << result.err;
    auto gif = ReadGif(Out("shape.gif"));
    ASSERT_TRUE(gif.has_value());
    EXPECT_EQ(gif->width, c.width);
    EXPECT_EQ(gif->height, c.height);
    EXPECT_EQ(gif->loop_extension, c.loop);
    ASSERT_FALSE(gif->images.empty());
    // The first image must span the whole width, since there is no earlier picture for it to build
    // on.
    EXPECT_EQ(gif->images[0].width, c.width);
  }
}

TEST_F(RenderMainTest, QuietKeepsTheClosingTextOffStandardOutput) {
  const auto quiet =
      RunRender(data_.path(), {"--quiet", "--keys", "1:Alt-X", Out("q.gif")});
  EXPECT_EQ(quiet.code, 0) << quiet.err;
  EXPECT_EQ(quiet.out, "");
  // Quiet also drops the line that names the written file, so a successful run prints nothing.
  EXPECT_EQ(quiet.err, "");
  const auto loud =
      RunRender(data_.path(), {"--keys", "1:Alt-X", Out("l.gif")});
  EXPECT_EQ(loud.out, "Bye\n");
  // The output is the same either way.
  EXPECT_EQ(ReadFileBytes(Out("q.gif")), ReadFileBytes(Out("l.gif")));
  // A run-time error line still goes to standard error.
  std::filesystem::remove(data_.path() / "FINALE.TXT");
  // The closing text is read when the show ends, so this run plays up to the quit before it fails.
  const auto failed =
      RunRender(data_.path(), {"--quiet", "--keys", "1:Alt-X", Out("f.gif")});
  EXPECT_EQ(failed.code, 2);
  EXPECT_EQ(failed.out, "");
  EXPECT_NE(failed.err.find("Runtime error 2: FINALE.TXT"), std::string::npos)
      << failed.err;
}

TEST_F(RenderMainTest, RendersAreByteIdenticalFromRunToRun) {
  for (const std::string name : {"a.gif", "b.gif"}) {
    ASSERT_EQ(RunRender(data_.path(), {"--keys", "3:Alt-X", Out(name)}).code,
              0);
  }
  // The same again for a folder of PNG frames, which is written by another path than the GIF.
  for (const std::string name : {"a/", "b/"}) {
    ASSERT_EQ(RunRender(data_.path(), {"--keys", "3:Alt-X", Out(name)}).code,
              0);
  }
  const std::string gif = ReadFileBytes(Out("a.gif"));
  // Guards against two outputs that are equal because both are nearly empty. The count of files
  // below does the same for the folders.
  EXPECT_GT(gif.size(), 1000u);
  EXPECT_EQ(gif, ReadFileBytes(Out("b.gif")));
  const auto files = FolderEntries(Out("a"));
  EXPECT_GT(files.size(), 3u);
  // The names are compared before the contents, so an extra or missing frame is caught as well.
  EXPECT_EQ(files, FolderEntries(Out("b")));
  for (const std::string& file : files) {
    EXPECT_EQ(ReadFileBytes(out_.path() / "a" / file),
              ReadFileBytes(out_.path() / "b" / file))
        << file;
  }
}

TEST_F(RenderMainTest, AMissingFileGivesTheRuntimeErrorAndLeavesNoOutput) {
  TempDir bare;
  // FINALE.TXT is there so that the missing picture is what ends the show, at its first scene.
  bare.Write("FINALE.TXT", "Bye\r\n");
  for (const std::string name : {"show.gif", "frames/"}) {
    const auto result = RunRender(bare.path(), {Out(name)});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("Runtime error 2: TREEPIC.IMG: file not found"),
              std::string::npos)
        << result.err;
  }
  EXPECT_TRUE(FolderEntries(out_.path()).empty());
}

TEST_F(RenderMainTest, AFailureAfterFramesWereWrittenLeavesNoOutput) {
  // The letter comes after the tree, the outline, the pen and the banner, so frames have been
  // written by the time it fails. The GIF, the folder and the video each have to take them back.
  std::filesystem::remove(data_.path() / "LETTER.TXT");
  for (const std::string name : {"show.gif", "frames/", "show.mp4"}) {
    const auto result = RunRender(data_.path(), {Out(name)});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("Runtime error 2: LETTER.TXT: file not found"),
              std::string::npos)
        << result.err;
  }
  EXPECT_TRUE(FolderEntries(out_.path()).empty());
}

TEST_F(RenderMainTest, TheRangeTrimsTheOutput) {
  const auto result =
      RunRender(data_.path(), {"--from", "2", "--to", "3.5", Out("part/")});
  EXPECT_EQ(result.code, 0) << result.err;
  // Stopped at the end of the range: the show never reached its end.
  EXPECT_EQ(result.out, "");
  auto rows = ReadFrameRows(Out("part"));
  ASSERT_TRUE(rows.has_value());
  ASSERT_FALSE(rows->empty());
  // The first refresh in the range starts the output, changed or not.
  const std::int64_t first = rows->front().refresh;
  // Together these two lines pin the first frame exactly: its refresh is inside the range and the
  // one before it is not.
  EXPECT_GE(MachineTiming::RefreshInstant(first), 2 * kSecond);
  EXPECT_LT(MachineTiming::RefreshInstant(first - 1), 2 * kSecond);
  // Row times stay on the show's own clock and do not restart at --from, so the bound is 3.5 s and
  // not 1.5 s.
  EXPECT_LE(rows->back().time_us, 3'500'000);

  ASSERT_EQ(
      RunRender(data_.path(), {"--from", "2", "--to", "3.5", Out("part.gif")})
          .code,
      0);
  auto gif = ReadGif(Out("part.gif"));
  ASSERT_TRUE(gif.has_value());
  int total = 0;
  for (const auto& image : gif->images) total += image.delay;
  // 3.5 s less 2 s is 1.5 s, or 150 hundredths. The last picture is therefore held up to the end
  // of the range and not just to the last change.
  EXPECT_EQ(total, 150);
}

TEST_F(RenderMainTest, ARangeBetweenTwoRefreshesWritesThePictureShown) {
  // 2.0 to 2.005 s holds no refresh instant (they are 14.27 ms apart).
  const auto result = RunRender(
      data_.path(), {"--from", "2.0", "--to", "2.005", Out("still/")});
  EXPECT_EQ(result.code, 0) << result.err;
  auto rows = ReadFrameRows(Out("still"));
  ASSERT_TRUE(rows.has_value());
  // A range of 5 ms between two refreshes still gives one frame: the picture that was on the
  // screen at that time.
  ASSERT_EQ(rows->size(), 1u);
  // The last picture presented before the range.
  ASSERT_EQ(RunRender(data_.path(), {"--to", "2.0", Out("before/")}).code, 0);
  auto before = ReadFrameRows(Out("before"));
  ASSERT_TRUE(before.has_value());
  ASSERT_FALSE(before->empty());
  // A render that stops at 2.0 s ends on the same picture, so both the refresh number and the
  // bytes of the file must agree.
  EXPECT_EQ(rows->front().refresh, before->back().refresh);
  EXPECT_EQ(ReadFileBytes(Out("still") + "/" + rows->front().file),
            ReadFileBytes(Out("before") + "/" + before->back().file));

  ASSERT_EQ(RunRender(data_.path(),
                      {"--from", "2.0", "--to", "2.005", Out("still.gif")})
                .code,
            0);
  auto gif = ReadGif(Out("still.gif"));
  ASSERT_TRUE(gif.has_value());
  EXPECT_EQ(gif->images.size(), 1u);
}

TEST_F(RenderMainTest, ARangePastTheShowIsAnError) {
  const auto result = RunRender(
      data_.path(), {"--keys", "1:Alt-X", "--from", "500", Out("late.gif")});
  // Such a range is well formed, and its being past the end shows only after the show has played.
  // So it ends with 1 and not as a usage error.
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("nothing to write"), std::string::npos)
      << result.err;
  EXPECT_TRUE(FolderEntries(out_.path()).empty());
}

// A folder at a name whose extension asks for a file is refused, not
// filled with frames; the same folder with a slash takes frames.
TEST_F(RenderMainTest, AFolderNamedLikeAFileIsRefused) {
  // The second name shows that the extension counts in either case. A page output would also
  // refuse --keys, yet the message expected is the one about the folder, so that check comes
  // first.
  for (const std::string name : {"old.gif", "old.HTML"}) {
    std::filesystem::create_directory(out_.path() / name);
    const auto result =
        RunRender(data_.path(), {"--keys", "1:Alt-X", Out(name)});
    EXPECT_EQ(result.code, kExitUsage) << name;
    EXPECT_EQ(result.err,
              "yule-render: \"" + Out(name) + "\": it is a folder, and a " +
                  (name == "old.gif" ? "GIF" : "page") +
                  " output is a file; give \"" + Out(name) +
                  "/\" for PNG frames in it (yule-render --help tells more)\n");
    // The folder itself stays, and no frame was put in it.
    EXPECT_TRUE(FolderEntries(Out(name)).empty()) << name;
  }
}

// An output with another hard link is replaced as any file is, never cut
// short by a write in place; the split is said in one line, and the render
// succeeds.
TEST_F(RenderMainTest, AnOutputWithAnotherLinkIsReplacedAndTheSplitSaid) {
  out_.Write("show.gif", "the earlier output");
  // Both names now lead to the same file. Writing in place would change what kept.gif holds, while
  // putting a new file at show.gif leaves the old bytes to the other name.
  std::filesystem::create_hard_link(Out("show.gif"), Out("kept.gif"));
  const auto result =
      RunRender(data_.path(), {"--keys", "1:Alt-X", Out("show.gif")});
  EXPECT_EQ(result.code, 0) << result.err;
  // The count of 2 includes show.gif itself.
  EXPECT_TRUE(result.err.starts_with(
      "yule-render: warning: " + Out("show.gif") +
      ": it had 2 hard links; the others keep the earlier output\n"))
      << result.err;
  EXPECT_TRUE(ReadGif(Out("show.gif")).has_value());
  EXPECT_EQ(ReadFileBytes(Out("kept.gif")), "the earlier output");
}

TEST_F(RenderMainTest, AFolderWithOtherFilesIsNotTouched) {
  // No slash and no extension: an existing folder is taken as a place for frames. The file in it
  // is what stops the render.
  std::filesystem::create_directory(out_.path() / "mine");
  out_.Write("mine/notes.txt", "keep");
  const auto result =
      RunRender(data_.path(), {"--keys", "1:Alt-X", Out("mine")});
  EXPECT_EQ(result.code, 1);
  EXPECT_NE(result.err.find("other files"), std::string::npos) << result.err;
  EXPECT_EQ(FolderEntries(Out("mine")), std::vector<std::string>{"notes.txt"});
  // The closing text is held back when the output could not be written.
  EXPECT_EQ(result.out, "");
}

TEST_F(RenderMainTest, TheProgressBarShowsOnlyOnATerminal) {
  RenderOptions terminal;
  // The streams of a test are strings, so the process options have to say that standard error is a
  // terminal.
  terminal.err_is_terminal = true;
  const auto shown =
      RunRender(data_.path(), {"--keys", "1:Alt-X", Out("a.gif")}, terminal);
  EXPECT_EQ(shown.code, 0);
  // A carriage return and ESC [ K go back to the start of the line and clear it, so each state of
  // the bar is drawn over the last one.
  EXPECT_TRUE(
      shown.err.starts_with("\r\x1b[Kyule-render [....................] tree"))
      << shown.err;
  // Wiped before the line that names the file.
  EXPECT_NE(shown.err.find("\r\x1b[Kyule-render: wrote "), std::string::npos)
      << shown.err;
  const auto plain =
      RunRender(data_.path(), {"--keys", "1:Alt-X", Out("b.gif")});
  EXPECT_TRUE(plain.err.starts_with("yule-render: wrote ")) << plain.err;
  // Without a terminal no escape byte may appear, so a log file stays plain text.
  EXPECT_EQ(plain.err.find('\x1b'), std::string::npos) << plain.err;
}

TEST_F(RenderMainTest, EveryStopSignalEndsTheRenderWith128PlusItAndNoOutput) {
  const testing::DefaultSignals defaults;
  for (const int signal : StopSignals::kSignals) {
    // Has to exist before the signal is raised, so that the signal is noted here and does not end
    // the test program.
    StopSignals signals;
    ASSERT_EQ(raise(signal), 0);
    RenderOptions process;
    process.stop = &signals;
    // The signal was raised once and still stops the second render, so running a render does not
    // clear it.
    for (const std::string name : {"show.gif", "frames/"}) {
      const auto result = RunRender(data_.path(), {Out(name)}, process);
      // The convention of the shells: a signal numbered 2 gives 130.
      EXPECT_EQ(result.code, 128 + signal) << name;
      EXPECT_EQ(result.err, "yule-render: interrupted by " +
                                std::string(SignalName(signal)) + "\n");
      EXPECT_EQ(result.out, "");
    }
    EXPECT_TRUE(FolderEntries(out_.path()).empty()) << SignalName(signal);
  }
}

// A stream that fails every write, noting whether the output was in place
// when the first write came.
class FailingOutput : public std::streambuf {
 public:
  explicit FailingOutput(std::filesystem::path output)
      : output_(std::move(output)) {}
  bool output_was_there() const { return output_was_there_; }

 protected:
  // A stream buffer is reached by single characters through overflow and by blocks through xsputn.
  // Both fail, so it does not matter how the text is written.
  int_type overflow(int_type) override { return Fail(); }
  std::streamsize xsputn(const char*, std::streamsize) override {
    return Fail();
  }

 private:
  int Fail() {
    // Looks at the disk on the first write alone. A later write, perhaps after the output had
    // appeared, must not change the answer.
    if (!written_) output_was_there_ = std::filesystem::exists(output_);
    written_ = true;
    // As a character this reports failure. As a count from xsputn it differs from the length asked
    // for, which also puts the stream in its failed state.
    return traits_type::eof();
  }

  std::filesystem::path output_;
  bool written_ = false;
  bool output_was_there_ = false;
};

TEST_F(RenderMainTest,
       TheClosingTextComesAfterTheCommitAndAFailedWriteIsAnError) {
  // RenderMain is called directly here because the test needs its own failing stream as standard
  // output.
  FailingOutput failing(Out("show.gif"));
  std::ostream out(&failing);
  std::ostringstream err;
  RenderOptions process;
  // No --data argument is given, so the folder is passed in through the process options.
  process.data_dir = data_.path();
  EXPECT_EQ(
      RenderMain({"--keys", "1:Alt-X", Out("show.gif")}, out, err, process), 1);
  // The file had its final name before the first byte of the closing text was tried.
  EXPECT_TRUE(failing.output_was_there());
  EXPECT_TRUE(err.str().starts_with(
      "yule-render: cannot write the closing text to standard output"))
      << err.str();
  // The render itself was complete, so its file stays even though the exit code is 1.
  EXPECT_TRUE(ReadGif(Out("show.gif")).has_value());
}

TEST_F(RenderMainTest, TheHeapBudgetGivesTheShowsOutOfMemoryEnd) {
  const auto short_of_memory =
      RunRender(data_.path(), {"--heap-budget", "2", Out("show.gif")});
  // The run-time error number is the exit code, as it is for a missing file. This message stands
  // alone, without the line that says where the show's files were read from.
  EXPECT_EQ(short_of_memory.code, 203);
  EXPECT_EQ(short_of_memory.err, "Runtime error 203: heap overflow\n");
  EXPECT_TRUE(FolderEntries(out_.path()).empty());
  // A budget of 20 is enough to reach the quit at 1 s, so the option alone does not make a render
  // fail.
  const auto enough = RunRender(
      data_.path(), {"--heap-budget", "20", "--keys", "1:Alt-X", Out("a.gif")});
  EXPECT_EQ(enough.code, 0) << enough.err;
  const auto bad =
      RunRender(data_.path(), {"--heap-budget", "x", Out("b.gif")});
  EXPECT_EQ(bad.code, kExitUsage);
  EXPECT_NE(bad.err.find("--heap-budget"), std::string::npos) << bad.err;
}

TEST_F(RenderMainTest, AHugeBadKeyItemIsCutInTheMessage) {
  // The item is 2 + 131 * 1024 + 6 = 134152 bytes long and ends in a terminal escape sequence.
  const std::string item = "1:" + std::string(131 * 1024, 'k') + "\x1b]0;x\a";
  const auto result = RunRender(data_.path(), {"--keys", item, Out("a.gif")});
  EXPECT_EQ(result.code, kExitUsage);
  // Quoted text is cut after 40 bytes: "1:" and 38 letters for the item, 40 letters for the key
  // name. The full length follows in brackets.
  EXPECT_TRUE(result.err.starts_with(
      "yule-render: key script item \"1:" + std::string(38, 'k') + "... (" +
      std::to_string(item.size()) + " bytes)\": unknown key \"" +
      std::string(40, 'k') + "... ("))
      << result.err.substr(0, 300);
  EXPECT_LT(result.err.size(), 1000u);
  // The escape sequence at the end must not reach the terminal through the message.
  EXPECT_EQ(result.err.find('\x1b'), std::string::npos);
}

TEST_F(RenderMainTest, VideosAreWrittenInProcess) {
  for (const std::string name : {"show.mp4", "show.webm"}) {
    // Scale 1 gives the smallest picture, 320x240, which keeps the encoding short.
    const auto result = RunRender(
        data_.path(), {"--keys", "1:Alt-X", "--scale", "1", Out(name)});
    EXPECT_EQ(result.code, 0) << result.err;
    auto video = testing::ReadVideo(Out(name));
    ASSERT_TRUE(video.has_value()) << name;
    EXPECT_EQ(video->width, 320);
    EXPECT_EQ(video->height, 240);
    EXPECT_GE(video->times.size(), 2u);
  }
  // Both videos are there and nothing else, so the encoders leave no working files behind.
  EXPECT_EQ(FolderEntries(out_.path()),
            (std::vector<std::string>{"show.mp4", "show.webm"}));
}

}  // namespace
}  // namespace yule
