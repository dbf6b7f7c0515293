// The picture formats a phone makes, each through its library: WebP,
// HEIC, TIFF and SVG, told apart by their first bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "convert/convert_fixture.h"
#include "convert/exif_orientation.h"
#include "convert/phone_pictures.h"
#include "convert/source_image.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using convert::ConvertError;
using convert::DecodeSourceImage;
using convert::PictureNeeds;
using convert::RgbImage;
using testing::Bytes;
using testing::Rgba;

constexpr int kWidth = 24;
constexpr int kHeight = 16;

// A gradient, opaque but for a half-transparent bottom row when `alpha`.
Rgba Gradient(int seed, bool alpha) {
  Rgba picture{kWidth, kHeight, {}};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      picture.pixels.insert(
          picture.pixels.end(),
          {static_cast<std::uint8_t>(10 * x + seed),
           static_cast<std::uint8_t>(15 * y), static_cast<std::uint8_t>(seed),
           static_cast<std::uint8_t>(alpha && y == kHeight - 1 ? 128 : 255)});
    }
  }
  return picture;
}

// Four flat quarters, red, green, blue and white from the top left
// clockwise: where each lands shows a turn or a mirror through a lossy
// code.
Rgba Quarters() {
  constexpr std::uint8_t kColours[4][3] = {
      {255, 0, 0}, {0, 255, 0}, {255, 255, 255}, {0, 0, 255}};
  Rgba picture{64, 32, {}};
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      const std::uint8_t* c = kColours[(y >= 16) * 2 + (x >= 32)];
      picture.pixels.insert(picture.pixels.end(), {c[0], c[1], c[2], 255});
    }
  }
  return picture;
}

// The picture laid over black, as the converter lays it.
RgbImage OverBlack(const Rgba& picture) {
  return convert::OverBlack(picture.pixels.data(), picture.width,
                            picture.height, 4 * picture.width);
}

RgbImage Decoded(const Bytes& bytes, PictureNeeds needs = {{1, 1}, {1, 1}}) {
  return DecodeSourceImage(bytes, "in", needs);
}

// The refusal's code and message, or "decoded".
std::string Refusal(const Bytes& bytes, PictureNeeds needs = {{1, 1}, {1, 1}}) {
  try {
    Decoded(bytes, needs);
    return "decoded";
  } catch (const ConvertError& error) {
    return std::to_string(error.code()) + " " + error.what();
  }
}

// The colour near the middle of a quarter, each channel rounded to 0 or
// 255 (the code is lossy).
std::string QuarterColour(const RgbImage& image, int qx, int qy) {
  const std::uint8_t* p = image.Pixel((2 * qx + 1) * image.width / 4,
                                      (2 * qy + 1) * image.height / 4);
  std::string colour;
  for (int c = 0; c < 3; ++c) colour += p[c] > 127 ? '1' : '0';
  return colour;
}

TEST(PictureFormatsTest, LosslessFilesDecodePixelForPixel) {
  const Rgba first = Gradient(0, true);
  const Rgba second = Gradient(90, false);
  const struct {
    const char* format;
    Bytes file;
  } cases[] = {
      {"webp", testing::LosslessWebp(first)},
      {"animated webp", testing::AnimatedWebp({first, second})},
      {"tiff", testing::Tiff({first}, 1)},
      {"two-page tiff", testing::Tiff({first, second}, 1)},
  };
  for (const auto& c : cases) {
    const RgbImage image = Decoded(c.file);
    EXPECT_EQ(image.width, kWidth) << c.format;
    EXPECT_EQ(image.height, kHeight) << c.format;
    EXPECT_EQ(image.rgb, OverBlack(first).rgb) << c.format;
  }
}

TEST(PictureFormatsTest, TiffIsTurnedUprightAsItsOrientationTagSays) {
  const Rgba picture = Gradient(0, false);
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const RgbImage image = Decoded(testing::Tiff({picture}, orientation));
    const RgbImage expected = convert::Orient(OverBlack(picture), orientation);
    EXPECT_EQ(image.width, expected.width) << orientation;
    EXPECT_EQ(image.rgb, expected.rgb) << orientation;
  }
}

// The quarters' colours: top left, top right, bottom left, bottom right.
std::string QuarterColours(const RgbImage& image) {
  return QuarterColour(image, 0, 0) + " " + QuarterColour(image, 1, 0) + " " +
         QuarterColour(image, 0, 1) + " " + QuarterColour(image, 1, 1);
}

// Turned and mirrored as irot and imir say, which mean what the Exif tag
// of the same number does.
TEST(PictureFormatsTest, HeicIsTurnedAsItsRotationAndMirrorSay) {
  const RgbImage upright = OverBlack(Quarters());
  ASSERT_EQ(QuarterColours(upright), "100 010 111 001");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    const RgbImage image = Decoded(testing::Heic({Quarters()}, orientation));
    const RgbImage expected = convert::Orient(upright, orientation);
    EXPECT_EQ(image.width, expected.width) << orientation;
    EXPECT_EQ(image.height, expected.height) << orientation;
    EXPECT_EQ(QuarterColours(image), QuarterColours(expected)) << orientation;
  }
}

TEST(PictureFormatsTest, HeicGivesItsPrimaryImage) {
  const RgbImage image =
      Decoded(testing::Heic({Gradient(0, false), Quarters()}, 1));
  EXPECT_EQ(image.width, 64);
  EXPECT_EQ(image.height, 32);
  EXPECT_EQ(QuarterColours(image), "100 010 111 001");
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// 40x20, its left half red, its right half transparent.
const char kHalfRed[] =
    "<?xml version=\"1.0\"?>\n"
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
    "<rect width=\"20\" height=\"20\" fill=\"#ff0000\"/></svg>";

// Rendered just large enough to cover the size asked for, keeping its
// shape; a drawing sized by its view box alone has that shape.
TEST(PictureFormatsTest, SvgIsRenderedToCoverTheSizeTheConverterNeeds) {
  const RgbImage image = Decoded(Text(kHalfRed), {{1, 1}, {320, 240}});
  ASSERT_EQ(image.width, 480);
  ASSERT_EQ(image.height, 240);
  int wrong = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      wrong += image.Pixel(x, y)[0] != (x < 240 ? 255 : 0) ||
               image.Pixel(x, y)[1] != 0 || image.Pixel(x, y)[2] != 0;
  EXPECT_EQ(wrong, 0);
  const RgbImage boxed = Decoded(
      Text("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4 3\"/>"),
      {{1, 1}, {297, 149}});
  EXPECT_EQ(boxed.width, 297);
  EXPECT_EQ(boxed.height, 223);
}

// An SVG that names files outside its bytes, in every way it can, gets
// none of them: each would paint the drawing green.
TEST(PictureFormatsTest, SvgLoadsNothingItRefersTo) {
  testing::TempDir dir;
  testing::WriteRgbPng(dir.path() / "green.png", 8, 8, [](int, int) {
    return testing::Rgb{0, 255, 0};
  });
  const std::string green_rect =
      "<rect xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\" "
      "fill=\"#00ff00\"/>";
  dir.Write("green.svg",
            "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect id=\"r\" "
            "width=\"8\" height=\"8\" fill=\"#00ff00\"/></svg>");
  dir.Write("green.css", "rect { fill: #00ff00 }");
  const std::string url = "file://" + dir.path().string() + "/green";
  const std::string open =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" "
      "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
      "xmlns:xi=\"http://www.w3.org/2001/XInclude\" width=\"8\" height=\"8\">";
  const struct {
    const char* way;
    std::string svg;
    int green;  // pixels; -1 for a refusal
  } cases[] = {
      {"its own rectangle", open + green_rect + "</svg>", 64},
      {"image",
       open + "<image href=\"" + url +
           ".png\" width=\"8\" height=\"8\"/></svg>",
       0},
      {"relative image",
       open +
           "<image xlink:href=\"green.png\" width=\"8\" height=\"8\"/></svg>",
       0},
      {"use", open + "<use href=\"" + url + ".svg#r\"/></svg>", 0},
      {"xi:include", open + "<xi:include href=\"" + url + ".svg\"/></svg>", 0},
      {"style sheet",
       "<?xml-stylesheet type=\"text/css\" href=\"" + url + ".css\"?>" + open +
           "<rect width=\"8\" height=\"8\" fill=\"#000000\"/></svg>",
       0},
      {"import",
       open + "<style>@import url(" + url + ".css);</style>" +
           "<rect width=\"8\" height=\"8\" fill=\"#000000\"/></svg>",
       0},
      {"entity",
       "<!DOCTYPE svg [<!ENTITY green SYSTEM \"" + url + ".svg\">]>" + open +
           "&green;</svg>",
       -1},
  };
  for (const auto& c : cases) {
    if (c.green < 0) {
      const std::string refusal = Refusal(Text(c.svg));
      EXPECT_TRUE(refusal.starts_with("65 in is damaged (SVG: XML parse "));
      EXPECT_TRUE(refusal.ends_with("Entity 'green' not defined)")) << refusal;
      continue;
    }
    const RgbImage image = Decoded(Text(c.svg), {{1, 1}, {8, 8}});
    int green = 0;
    for (std::size_t i = 0; i < image.rgb.size(); i += 3)
      green +=
          image.rgb[i] == 0 && image.rgb[i + 1] == 255 && image.rgb[i + 2] == 0;
    EXPECT_EQ(green, c.green) << c.way;
  }
}

// Entities that double ten times over: refused, not expanded into
// gigabytes.
TEST(PictureFormatsTest, AnSvgEntityBombIsRefused) {
  std::string doctype = "<!DOCTYPE svg [<!ENTITY a0 \"lollollollol\">";
  for (int i = 1; i <= 10; ++i) {
    const std::string previous = "&a" + std::to_string(i - 1) + ";";
    doctype += "<!ENTITY a" + std::to_string(i) + " \"";
    for (int k = 0; k < 10; ++k) doctype += previous;
    doctype += "\">";
  }
  doctype += "]>";
  const std::string svg =
      doctype +
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
      "<text>&a10;</text></svg>";
  EXPECT_EQ(Refusal(Text(svg)).substr(0, 18), "65 in is damaged (");
}

TEST(PictureFormatsTest, TruncatedFilesOfEveryNewFormatAreRefused) {
  const Rgba picture = Gradient(0, true);
  const struct {
    const char* format;
    Bytes file;
  } cases[] = {
      {"webp", testing::LosslessWebp(picture)},
      {"animated webp", testing::AnimatedWebp({picture, picture})},
      {"tiff", testing::Tiff({picture}, 1)},
      {"heic", testing::Heic({picture}, 1)},
      {"svg", Text(kHalfRed)},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Refusal(c.file), "decoded") << c.format;
    for (const std::size_t size : {c.file.size() / 2, c.file.size() - 1}) {
      EXPECT_EQ(Refusal(Bytes(c.file.begin(), c.file.begin() + size)),
                "65 in is damaged (truncated: the file ends early)")
          << c.format << " cut to " << size;
    }
  }
}

// Refused from the size the file says, before its pixels are made room
// for.
TEST(PictureFormatsTest, PicturesTooLargeAreRefusedByTheirSize) {
  const Rgba picture = Gradient(0, false);
  const struct {
    const char* format;
    Bytes file;
    PictureNeeds needs;
    const char* size;
  } cases[] = {
      {"webp", testing::LosslessWebp(picture), {{1, 1}, {1, 1}, 383}, "24x16"},
      {"tiff", testing::Tiff({picture}, 6), {{1, 1}, {1, 1}, 383}, "24x16"},
      {"heic", testing::Heic({picture}, 1), {{1, 1}, {1, 1}, 383}, "24x16"},
      {"svg", Text(kHalfRed), {{1, 1}, {320, 240}, 115'199}, "480x240"},
      {"tall svg",
       Text("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1\" "
            "height=\"100000\"/>"),
       {{1, 1}, {320, 240}},
       "320x32000000"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal(c.file, c.needs),
              std::string("65 in is too large (") + c.size + " pixels)")
        << c.format;
  }
}

TEST(PictureFormatsTest, DamagedFilesAreRefusedWithWhatIsWrong) {
  Bytes webp = testing::LosslessWebp(Gradient(0, false));
  webp[21] ^= 0xFF;  // the lossless stream's signature
  const struct {
    const char* format;
    Bytes file;
    const char* refusal;
  } cases[] = {
      {"webp", webp, "65 in is damaged (a bad WebP bitstream)"},
      {"svg", Text("<svg xmlns=\"http://www.w3.org/2000/svg\"><g></svg>"),
       "65 in is damaged (SVG: "},
      {"svg without a size",
       Text("<svg xmlns=\"http://www.w3.org/2000/svg\"></svg>"),
       "65 in is damaged (SVG: no width and height)"},
      {"tiff", Text(std::string("II*\0\x08\0\0\0\0\0", 10)),
       "65 in is damaged (TIFF: "},
      // A size past libheif's limits: a damaged file, not memory run out.
      {"heic over libheif's limits",
       testing::FileBytes(YULE_DATA_DIR
                          "/../fuzz/seeds/convert_picture/over-limit.heic"),
       "65 in is damaged (HEIF: Memory allocation error: Security limit "
       "exceeded: Image size 0x134217740 exceeds the maximum image size "
       "32768x32768)"},
      {"heic",
       Text(std::string("\0\0\0\x10"
                        "ftypheic\0\0\0\0",
                        16)),
       "65 in is damaged (HEIF: "},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal(c.file);
    EXPECT_EQ(refusal.substr(0, std::string(c.refusal).size()), c.refusal)
        << c.format << ": " << refusal;
  }
}

}  // namespace
}  // namespace yule
