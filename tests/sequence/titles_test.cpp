#include "sequence/titles.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/halt.h"
#include "scenes3d/closing_scene.h"
#include "sequence/run_show.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;
using testing::TestDisplay;
using testing::TestMachine;

struct TitlesCase {
  std::string file;
  std::optional<std::string> banner;
  std::optional<std::string> greeting;
};

TEST(TitlesTest, TwoLinesAsAnyEditorEndsThem) {
  const TitlesCase cases[] = {
      {"Frohe Festtage!\r\nFrohe Weihnachten!\r\n", "Frohe Festtage!",
       "Frohe Weihnachten!"},
      {"Joyeux\nNo\x89l\n", "Joyeux",
       "No\x89l"},  // code page 437's e diaeresis
      {"Wesolych\rSwiat", "Wesolych", "Swiat"},
      {"Only the banner\r\n", "Only the banner", std::nullopt},
      // An empty line, or one of spaces, keeps the show's own title, and
      // spaces at a line's end are no part of its title.
      {"\r\nOnly the greeting\r\n", std::nullopt, "Only the greeting"},
      {"Only the banner  \r\n   \r\n", "Only the banner", std::nullopt},
      {"  Centred  \r\nB \r\n", "  Centred", "B"},
      {"A\r\nB\r\nC, a third line, is no title\r\n", "A", "B"},
      {"A\x1a\r\nB", "A", std::nullopt},
      {"", std::nullopt, std::nullopt},
  };
  for (const TitlesCase& c : cases) {
    TempDir dir;
    dir.Write("TITLES.TXT", c.file);
    TestMachine machine(dir.path());
    const Titles titles = ReadTitles(*machine.platform);
    EXPECT_EQ(titles.banner, c.banner) << c.file;
    EXPECT_EQ(titles.greeting, c.greeting) << c.file;
  }
  TempDir none;
  TestMachine machine(none.path());
  const Titles titles = ReadTitles(*machine.platform);
  EXPECT_FALSE(titles.banner || titles.greeting);
}

// Counted and quoted as the scene draws the title, a character a byte: in
// code page 437 a greeting of 27 characters, in UTF-8 one of 30.
TEST(TitlesTest, ATitleLongerThanItsSceneDrawsIsARangeCheckError) {
  const std::string banner(29, 'B');
  const std::string cp437 =
      "Fr\x94hliche Weihnachtsgr\x81\xe1"
      "e!!";
  const std::string utf8 =
      "Fr\xc3\xb6hliche Weihnachtsgr\xc3\xbc\xc3\x9f"
      "e!!";
  const std::pair<std::string, std::string> cases[] = {
      {banner + "\r\nok\r\n",
       "Runtime error 201: TITLES.TXT: the banner's title \"" + banner +
           "\" is 29 characters long in code page 437, more than "
           "the 28 it has room for"},
      {"ok\r\n" + cp437 + "\r\n",
       "Runtime error 201: TITLES.TXT: the closing greeting \"" + cp437 +
           "\" is 27 characters long in code page 437, more than "
           "the 24 it has room for"},
      {"ok\r\n" + utf8 + "\r\n",
       "Runtime error 201: TITLES.TXT: the closing greeting \"" + utf8 +
           "\" is 30 characters long in code page 437, more than "
           "the 24 it has room for"},
  };
  for (const auto& [file, message] : cases) {
    TempDir dir;
    dir.Write("TITLES.TXT", file);
    TestMachine machine(dir.path());
    try {
      ReadTitles(*machine.platform);
      ADD_FAILURE() << "no error for " << file;
    } catch (const ProgramHalt& halt) {
      EXPECT_EQ(halt.code, kRangeCheck);
      EXPECT_EQ(halt.message, message);
    }
  }
  TempDir longest;
  longest.Write("TITLES.TXT",
                std::string(28, 'B') + "    \r\n" + std::string(24, 'G') + " ");
  TestMachine machine(longest.path());
  const Titles titles = ReadTitles(*machine.platform);
  EXPECT_EQ(titles.banner->size(), 28u);
  EXPECT_EQ(titles.greeting->size(), 24u);
}

// The banner's frame a second into its scene and the greeting's while it
// stands, with the letter left at once.
struct TitleFrames {
  explicit TitleFrames(const std::string* titles) {
    dir.CopyAllData();
    if (titles) dir.Write("TITLES.TXT", *titles);
    TestMachine machine(dir.path());
    machine.front_end.set_scene_observer([&](std::string_view scene, Nanos at) {
      starts[std::string(scene)] = at;
      if (scene == "letter") {
        machine.front_end.ScheduleKey(at + kSecond, BiosKey::Plain(27));
      }
    });
    machine.front_end.set_frame_observer([&](const Frame& frame) {
      auto take = [&](const char* scene, Nanos after, Page& into) {
        const auto start = starts.find(scene);
        if (start != starts.end() && frame.time >= start->second + after &&
            frame.time < start->second + after + 20 * kMillisecond) {
          into = frame.picture.pixels;
        }
      };
      take("banner", kSecond, *banner);
      take("greeting", 250 * kMillisecond, *greeting);
    });
    code = RunShow(*machine.platform);
  }
  TempDir dir;
  std::map<std::string, Nanos> starts;
  std::unique_ptr<Page> banner = std::make_unique<Page>();
  std::unique_ptr<Page> greeting = std::make_unique<Page>();
  int code = -1;
};

// The pixels of the greeting's colour in the rows it is written on.
std::vector<int> GreetingPixels(const Page& page) {
  std::vector<int> at;
  for (int i = 40 * kScreenWidth; i < 56 * kScreenWidth; ++i) {
    if (page[i] == ClosingScene::kGreetingColour) at.push_back(i);
  }
  return at;
}

TEST(TitlesTest, TheBannerAndTheGreetingShowTheFilesTitles) {
  const TitleFrames own(nullptr);
  const std::string same = "Christmas Greetz!\r\nMerry Christmas!\r\n";
  const TitleFrames written_out(&same);
  const std::string german = "Frohe Festtage!\r\nFrohe Weihnachten!\r\n";
  const TitleFrames translated(&german);
  const std::string no_banner = "\r\nFrohe Weihnachten!\r\n";
  const TitleFrames greeting_only(&no_banner);
  const std::string no_greeting = "Frohe Festtage!   \r\n\r\n";
  const TitleFrames banner_only(&no_greeting);
  for (const TitleFrames* run :
       {&own, &written_out, &translated, &greeting_only, &banner_only}) {
    EXPECT_EQ(run->code, 0);
  }
  // The show's own titles written out change nothing.
  EXPECT_EQ(*written_out.banner, *own.banner);
  EXPECT_EQ(*written_out.greeting, *own.greeting);
  EXPECT_NE(*translated.banner, *own.banner);
  // An empty line keeps the show's own title, on either line, and spaces
  // at the end move no banner off centre.
  EXPECT_EQ(*greeting_only.banner, *own.banner);
  EXPECT_EQ(*greeting_only.greeting, *translated.greeting);
  EXPECT_EQ(*banner_only.banner, *translated.banner);
  EXPECT_EQ(*banner_only.greeting, *own.greeting);
  // The greeting in the letter's font, centred where the show writes its
  // own: 18 cells start a cell to the left of its 16.
  TestDisplay display(own.dir.path());
  display.font.LoadFont("medieval.fnt");
  display.font.DrawText("Frohe Weihnachten!", 70, 40,
                        ClosingScene::kGreetingColour);
  const std::vector<int> drawn = GreetingPixels(display.screen.VideoMemory());
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(GreetingPixels(*translated.greeting), drawn);
  EXPECT_NE(GreetingPixels(*own.greeting), drawn);
}

}  // namespace
}  // namespace yule
