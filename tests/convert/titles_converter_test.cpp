#include "convert/titles_converter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::TempDir;

struct TitlesCase {
  std::string text;
  int code;
  std::string file_or_error;
};

TEST(TitlesConverterTest, TwoTitlesInCodePage437OrOneLineWhy) {
  const std::string long_banner(29, 'B');
  const TitlesCase cases[] = {
      {"Frohe Festtage!\nFrohe Weihnachten!\n", 0,
       "Frohe Festtage!\r\nFrohe Weihnachten!\r\n"},
      // e with acute and n with tilde are in the code page; l with stroke
      // becomes its nearest.
      {"F\xC3\xA9liz A\xC3\xB1o\nWeso\xC5\x82ych\n", 0,
       "F\x82liz A\xA4o\r\nWesolych\r\n"},
      {"Nur ein Banner", 0, "Nur ein Banner\r\n"},
      // Spaces at a line's end, and a tab's, are no part of the title.
      {"Frohe Festtage!   \nFrohe Weihnachten!\t\n", 0,
       "Frohe Festtage!\r\nFrohe Weihnachten!\r\n"},
      {long_banner.substr(1) + "  \n   \n", 0,
       long_banner.substr(1) + "\r\n\r\n"},
      // Counted and quoted in the show's characters: 27 of 27 typed, and 25
      // of 23, as the euro sign becomes EUR.
      {long_banner + "\nok\n", 65,
       "the banner's title \"" + long_banner +
           "\" is 29 characters long in code page 437; it has room for 28"},
      {"ok\nFr\xC3\xB6hliche Weihnachtsgr\xC3\xBC\xC3\x9F"
       "e!!\n",
       65,
       "the closing greeting \"Fr\xC3\xB6hliche Weihnachtsgr\xC3\xBC\xC3\x9F"
       "e!!\" is 27 characters long in code page 437; it has room for 24"},
      {"ok\n25 \xE2\x82\xAC for the Christmas!\n", 65,
       "the closing greeting \"25 \u20AC for the Christmas!\" is 25 characters "
       "long in code page 437; it has room for 24"},
      {"a\nb\n\n  \n", 0, "a\r\nb\r\n"},
      {"a\nb\nc\n", 65, "more than two lines"},
      {"a\nb\n\nc\n", 65, "more than two lines"},
  };
  for (const TitlesCase& c : cases) {
    TempDir dir;
    dir.Write("in.txt", c.text);
    const auto run =
        testing::RunConvertWith({"titles", (dir.path() / "in.txt").string(),
                                 (dir.path() / "TITLES.TXT").string()});
    EXPECT_EQ(run.code, c.code) << c.text << run.err;
    if (c.code == 0) {
      EXPECT_EQ(testing::FileBytes(dir.path() / "TITLES.TXT"),
                std::vector<std::uint8_t>(c.file_or_error.begin(),
                                          c.file_or_error.end()))
          << c.text;
    } else {
      EXPECT_NE(run.err.find(c.file_or_error), std::string::npos) << run.err;
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "TITLES.TXT"));
    }
  }
}

TEST(TitlesConverterTest, AGreetingWithTitlesHoldsTheSixthFile) {
  TempDir dir;
  testing::WriteRgbPng(dir.path() / "photo.png", 400, 300, [](int x, int y) {
    return testing::Rgb{static_cast<std::uint8_t>(x), 80,
                        static_cast<std::uint8_t>(y)};
  });
  dir.Write("titles.txt", "Wesolych Swiat!\nSzczesliwego!\n");
  const std::filesystem::path folder = dir.path() / "greeting";
  const auto run =
      testing::RunConvertWith({"greeting", folder.string(), "--picture",
                               (dir.path() / "photo.png").string(), "--titles",
                               (dir.path() / "titles.txt").string(), "--data",
                               testing::DataDir().string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string titles = "Wesolych Swiat!\r\nSzczesliwego!\r\n";
  EXPECT_EQ(testing::FileBytes(folder / "TITLES.TXT"),
            std::vector<std::uint8_t>(titles.begin(), titles.end()));
}

}  // namespace
}  // namespace yule
