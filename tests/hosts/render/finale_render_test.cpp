#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "convert/console_fonts.h"
#include "convert/convert_fixture.h"
#include "convert/text_converter.h"
#include "hosts/render/decoders.h"
#include "hosts/render/render_runner.h"
#include "platform/clock.h"
#include "platform/rom_font_table.h"
#include "platform/text_screen.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using testing::DataDir;
using testing::FolderEntries;
using testing::ReadFileBytes;
using testing::ReadFrameRows;
using testing::ReadGif;
using testing::ReadIndexedPng;
using testing::ReadVideo;
using testing::RunRender;
using testing::TempDir;

// A quit at the tree picture: the shipped closing text a second later.
const std::vector<std::string> kQuitEarly = {"--quiet", "--keys", "tree+1:Esc"};

std::uint64_t Fnv1a(const std::string& bytes) {
  std::uint64_t hash = 1469598103934665603ull;
  for (char b : bytes) {
    hash = (hash ^ static_cast<std::uint8_t>(b)) * 1099511628211ull;
  }
  return hash;
}

// The lines of a closing text, as the DOS screen puts them on its rows (each
// line shorter than 80 columns).
std::vector<std::string> FinaleRows(
    const std::string& text = ReadFileBytes(DataDir() / "FINALE.TXT")) {
  std::vector<std::string> rows;
  std::size_t from = 0;
  for (std::size_t end; (end = text.find("\r\n", from)) != std::string::npos;
       from = end + 2) {
    rows.push_back(text.substr(from, end - from));
  }
  return rows;
}

// Whether pixel (x, y) of the 720x400 text screen is lit, from `font`: nine
// columns a cell, the ninth a copy of the eighth for C0h-DFh; a blank past
// the text.
bool Lit(const std::vector<std::string>& rows, int x, int y,
         const TextScreen::CharacterTable& font = kRomFontTable) {
  const std::size_t row = y / 16;
  const std::size_t column = x / 9;
  const auto c = static_cast<std::uint8_t>(
      row < rows.size() && column < rows[row].size() ? rows[row][column] : ' ');
  const std::uint8_t bits = font[c * 16 + y % 16];
  if (x % 9 == 8) return c >= 0xC0 && c <= 0xDF && (bits & 1);
  return (bits >> (7 - x % 9) & 1) != 0;
}

// The share of output pixel (x, y) of a width x height fit of the text
// screen that lit screen pixels cover.
double LitShare(const std::vector<std::string>& rows, int x, int y, int width,
                int height,
                const TextScreen::CharacterTable& font = kRomFontTable) {
  const double x0 = x * 720.0 / width, x1 = (x + 1) * 720.0 / width;
  const double y0 = y * 400.0 / height, y1 = (y + 1) * 400.0 / height;
  double lit = 0;
  for (int sy = static_cast<int>(y0); sy < y1; ++sy) {
    const double down = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
    for (int sx = static_cast<int>(x0); sx < x1; ++sx) {
      const double across =
          std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
      if (Lit(rows, sx, sy, font)) lit += across * down;
    }
  }
  return lit / ((x1 - x0) * (y1 - y0));
}

// The pixels of a GIF's last image (its RGB `colours`) that are not grey by
// the share of the screen pixels under them that are lit (light grey, AAh,
// the DAC's 42), to a level.
int WrongGreys(const testing::GifImage& image,
               const std::vector<std::uint8_t>& colours,
               const std::vector<std::string>& rows,
               const TextScreen::CharacterTable& font = kRomFontTable) {
  int wrong = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const std::uint8_t* rgb = &colours[3 * (y * image.width + x)];
      const double want =
          0xAA * LitShare(rows, x, y, image.width, image.height, font);
      wrong += std::abs(rgb[0] - want) > 1 + 1e-9 || rgb[1] != rgb[0] ||
               rgb[2] != rgb[0];
    }
  }
  return wrong;
}

// A character table drawn from a pattern, unlike the ROM's, the blank
// included; every glyph reaches its eighth column in every other row.
TextScreen::CharacterTable PatternFont() {
  TextScreen::CharacterTable font;
  for (int c = 0; c < 256; ++c) {
    for (int y = 0; y < 16; ++y) {
      font[c * 16 + y] = static_cast<std::uint8_t>((c * 5 + y * 37) ^ 0xA5);
    }
  }
  return font;
}

class FinaleRenderTest : public ::testing::Test {
 protected:
  std::string Out(const std::string& name) const {
    return (out_.path() / name).string();
  }
  testing::RenderRunResult Render(
      std::vector<std::string> args,
      const std::filesystem::path& data = DataDir()) {
    args.insert(args.begin(), kQuitEarly.begin(), kQuitEarly.end());
    return RunRender(data, args);
  }

  TempDir out_;
};

TEST_F(FinaleRenderTest, AGifEndsOnTheTextScreenForItsHold) {
  for (const int scale : {1, 2, 3}) {
    const auto result =
        Render({"--scale", std::to_string(scale), Out("show.gif")});
    ASSERT_EQ(result.code, 0) << result.err;
    std::vector<std::uint8_t> last;
    auto gif = ReadGif(Out("show.gif"), [&](const testing::GifImage&,
                                            std::span<const std::uint8_t> c) {
      last.assign(c.begin(), c.end());
    });
    ASSERT_TRUE(gif.has_value());
    const testing::GifImage& image = gif->images.back();
    EXPECT_EQ(image.delay, 500);
    EXPECT_EQ(image.width, 320 * scale);
    EXPECT_EQ(image.height, 240 * scale);
    EXPECT_EQ(image.transparent, -1);
    EXPECT_EQ(WrongGreys(image, last, FinaleRows()), 0) << "scale " << scale;
    // The box's left side (its second text row) shows down its whole
    // height; by nearest, 320 of 720 columns lost its strokes at 1.
    for (int y = 16 * scale * 3 / 5 + 1; y < 32 * scale * 3 / 5; ++y) {
      int brightest = 0;
      for (int x = 0; x < 4 * scale; ++x) {
        brightest = std::max<int>(brightest, last[3 * (y * image.width + x)]);
      }
      EXPECT_GE(brightest, 0x40) << "row " << y << " scale " << scale;
    }
  }
}

TEST_F(FinaleRenderTest, NoHoldGivesTheGifOfBeforeByteForByte) {
  const auto without =
      Render({"--scale", "1", "--finale-seconds", "0", Out("none.gif")});
  ASSERT_EQ(without.code, 0) << without.err;
  const std::string bytes = ReadFileBytes(Out("none.gif"));
  // The GIF that this render wrote before the text screen was shown.
  EXPECT_EQ(bytes.size(), 186978u);
  EXPECT_EQ(Fnv1a(bytes), 0xeec5debcc7497e4dull);
  // With the hold, the same images and one more.
  const auto with =
      Render({"--scale", "1", "--finale-seconds", "7", Out("held.gif")});
  ASSERT_EQ(with.code, 0) << with.err;
  auto none = ReadGif(Out("none.gif"));
  auto held = ReadGif(Out("held.gif"));
  ASSERT_TRUE(none && held);
  ASSERT_EQ(held->images.size(), none->images.size() + 1);
  EXPECT_EQ(held->images.back().delay, 700);
  for (std::size_t i = 0; i + 1 < none->images.size(); ++i) {
    EXPECT_EQ(held->images[i].delay, none->images[i].delay) << i;
  }
}

TEST_F(FinaleRenderTest, AFrameFolderGetsFinalePngBesideAnUnchangedIndex) {
  ASSERT_EQ(Render({"--finale-seconds", "0", Out("none/")}).code, 0);
  ASSERT_EQ(Render({Out("held/")}).code, 0);
  const std::vector<std::string> none = FolderEntries(Out("none"));
  std::vector<std::string> held = FolderEntries(Out("held"));
  ASSERT_EQ(held.size(), none.size() + 1);
  EXPECT_EQ(std::count(held.begin(), held.end(), "finale.png"), 1);
  EXPECT_EQ(std::count(none.begin(), none.end(), "finale.png"), 0);
  EXPECT_EQ(ReadFileBytes(Out("held/frames.tsv")),
            ReadFileBytes(Out("none/frames.tsv")));
  auto rows = ReadFrameRows(Out("held"));
  ASSERT_TRUE(rows.has_value());
  for (const auto& row : *rows) EXPECT_NE(row.file, "finale.png");

  auto png = ReadIndexedPng(Out("held/finale.png"));
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 720);
  EXPECT_EQ(png->height, 400);
  EXPECT_EQ(png->bit_depth, 8);
  ASSERT_EQ(png->palette.size(), 48u);
  EXPECT_EQ(png->palette[7 * 3], 0xAA);
  EXPECT_EQ(png->palette[15 * 3], 0xFF);
  const std::vector<std::string> text = FinaleRows();
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 720; ++x) {
      wrong += png->pixels[y * 720 + x] != (Lit(text, x, y) ? 7 : 0);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FinaleRenderTest, FinaleFntDrawsTheTextScreenOfEveryRecording) {
  TempDir data;
  data.CopyAllData();
  // A letter, both ends of the line-drawing range and their neighbours
  // outside it, a byte of the upper half, a line of frame.
  const std::string finale = "A\xBF\xC0\xDF\xE0\x8E\r\n\xC4\xC4\r\n";
  data.Write("FINALE.TXT", finale);
  const TextScreen::CharacterTable font = PatternFont();
  data.Write("FINALE.FNT", std::vector<std::uint8_t>(font.begin(), font.end()));
  const std::vector<std::string> rows = FinaleRows(finale);

  const auto frames = Render({Out("frames/")}, data.path());
  ASSERT_EQ(frames.code, 0) << frames.err;
  auto png = ReadIndexedPng(Out("frames/finale.png"));
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->pixels.size(), 720u * 400u);
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 720; ++x) {
      wrong += png->pixels[y * 720 + x] != (Lit(rows, x, y, font) ? 7 : 0);
    }
  }
  EXPECT_EQ(wrong, 0);

  const auto gif = Render({"--scale", "1", Out("show.gif")}, data.path());
  ASSERT_EQ(gif.code, 0) << gif.err;
  std::vector<std::uint8_t> last;
  auto read = ReadGif(Out("show.gif"), [&](const testing::GifImage&,
                                           std::span<const std::uint8_t> c) {
    last.assign(c.begin(), c.end());
  });
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(WrongGreys(read->images.back(), last, rows, font), 0);
}

// A greeting's closing text in Polish and Russian: FINALE.TXT written in
// FINALE.FNT's cells, each drawing the console font's glyph for its
// character, and finale.png showing them.
TEST_F(FinaleRenderTest, AGreetingsClosingTextInPolishAndRussianShows) {
  const std::filesystem::path fonts = convert::kConsoleFontFolder;
  if (!std::filesystem::exists(fonts / "Uni2-Fixed16.psf.gz"))
    GTEST_SKIP() << "console-setup-linux is missing";
  TempDir dir;
  const std::string source =
      "Weso\xC5\x82ych \xC5\x9Awi\xC4\x85t!\n"
      "\xD0\xA1 \xD0\xA0\xD0\xBE\xD0\xB6\xD0\xB4\xD0\xB5\xD1\x81\xD1\x82"
      "\xD0\xB2\xD0\xBE\xD0\xBC!\n";
  dir.Write("finale.txt", source);
  const auto made = testing::RunConvertWith(
      {"greeting", (dir.path() / "g").string(), "--finale",
       (dir.path() / "finale.txt").string(), "--data", DataDir().string()});
  ASSERT_EQ(made.code, 0) << made.err;
  EXPECT_EQ(made.err, "");
  const std::string finale = ReadFileBytes(dir.path() / "g" / "FINALE.TXT");
  const std::string file = ReadFileBytes(dir.path() / "g" / "FINALE.FNT");
  ASSERT_EQ(file.size(), 4096u);
  TextScreen::CharacterTable font;
  std::copy(file.begin(), file.end(), font.begin());

  const std::u32string characters = convert::TextConverter::SourceCharacters(
      {source.begin(), source.end()}, "finale.txt");
  std::set<char32_t> needed;
  for (const char32_t c : characters)
    if (c > 0x7F) needed.insert(c);
  const auto console = convert::FindConsoleGlyphs(needed, "finale.txt");
  std::size_t at = 0;
  for (const char32_t c : characters) {
    ASSERT_LT(at, finale.size());
    const auto code = static_cast<std::uint8_t>(finale[at]);
    at += c == U'\n' ? 2 : 1;
    if (c == U'\n') continue;
    const auto glyph = font.begin() + 16 * code;
    if (c <= 0x7F) {
      EXPECT_EQ(code, c);
      EXPECT_TRUE(
          std::equal(glyph, glyph + 16, kRomFontTable.begin() + 16 * c));
    } else {
      const convert::Glyph& expected = console.glyphs.at(c);
      EXPECT_TRUE(std::equal(glyph, glyph + 16, expected.begin()))
          << std::hex << static_cast<int>(c);
      // Never a cell whose ninth column copies its eighth.
      EXPECT_TRUE(code < 0xC0 || code > 0xDF) << static_cast<int>(code);
    }
  }
  EXPECT_EQ(at, finale.size());

  const auto frames = Render({Out("frames/")}, dir.path() / "g");
  ASSERT_EQ(frames.code, 0) << frames.err;
  auto png = ReadIndexedPng(Out("frames/finale.png"));
  ASSERT_TRUE(png.has_value());
  ASSERT_EQ(png->pixels.size(), 720u * 400u);
  const std::vector<std::string> rows = FinaleRows(finale);
  int wrong = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 720; ++x)
      wrong += png->pixels[y * 720 + x] != (Lit(rows, x, y, font) ? 7 : 0);
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(FinaleRenderTest, AVideosLastPictureIsTheTextScreenFromItsInstant) {
  ASSERT_EQ(Render({"--finale-seconds", "0", Out("none.mp4")}).code, 0);
  ASSERT_EQ(Render({Out("held.mp4")}).code, 0);
  auto none = ReadVideo(Out("none.mp4"));
  auto held = ReadVideo(Out("held.mp4"));
  ASSERT_TRUE(none && held);
  // One more picture, the text screen, and the end 5 s after it.
  ASSERT_EQ(held->times.size(), none->times.size() + 1);
  const std::size_t n = none->times.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    EXPECT_DOUBLE_EQ(held->times[i], none->times[i]) << i;
  }
  const double refresh = 359200.0 / 25175000.0;
  const double text = held->times[n - 1];
  // Within a refresh of where the show ended without it.
  EXPECT_LE(std::abs(text - none->times[n - 1]), refresh + 1e-9);
  EXPECT_NEAR(held->times[n] - text, 5.0, refresh);
  // Every picture on the refresh clock.
  const double refreshes = text / refresh;
  EXPECT_NEAR(refreshes, std::round(refreshes), 1e-6);
}

TEST_F(FinaleRenderTest, ARenderStoppedByToHasNoTextScreen) {
  ASSERT_EQ(Render({"--to", "0.5", Out("part.gif")}).code, 0);
  ASSERT_EQ(
      Render({"--to", "0.5", "--finale-seconds", "0", Out("zero.gif")}).code,
      0);
  EXPECT_EQ(ReadFileBytes(Out("part.gif")), ReadFileBytes(Out("zero.gif")));
  ASSERT_EQ(Render({"--to", "0.5", Out("part/")}).code, 0);
  const std::vector<std::string> entries = FolderEntries(Out("part"));
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "finale.png"), 0);
}

}  // namespace
}  // namespace yule
