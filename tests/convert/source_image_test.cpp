/*
 * Checks how picture files become RGB pixels and how unreadable ones are refused. Most tests build
 * a file in memory, pass it through Decoded and compare either the pixels with the formula that
 * made them or the text of the ConvertError. Two tests write files to a temporary directory and
 * run the converter's verbs instead, to check exit codes, messages and leftovers. The formulas
 * Level and WebLevel serve both as the encoders' input and as the expected result, so a change to
 * one moves both sides together.
 */
#include "convert/source_image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stb_image_write.h>

#include <functional>
#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using Bytes = std::vector<std::uint8_t>;
using convert::ConvertError;
using convert::DecodeSourceImage;
using convert::RgbImage;
using Sample = std::function<unsigned(int x, int y, int c)>;

// A binary PGM (channels 1) or PPM (3) with two-byte samples above 255.
Bytes Pnm(int channels, int width, int height, unsigned maxval,
          const Sample& sample, const std::string& comment = "") {
  // The comment goes between the magic number and the width, so a caller must pass it with its
  // leading # and its closing newline.
  const std::string header = std::string(channels == 3 ? "P6" : "P5") + "\n" +
                             comment + std::to_string(width) + " " +
                             std::to_string(height) + "\n" +
                             std::to_string(maxval) + "\n";
  Bytes bytes(header.begin(), header.end());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        const unsigned value = sample(x, y, c);
        // Netpbm stores two-byte samples with the high byte first: 1000 becomes 0x03 0xE8. At 255
        // or less a sample is a single byte.
        if (maxval > 255)
          bytes.push_back(static_cast<std::uint8_t>(value >> 8));
        bytes.push_back(static_cast<std::uint8_t>(value));
      }
    }
  }
  return bytes;
}

// The 8-bit level the pattern has at a pixel; 257 times it is the same
// level in 16 bits.
std::uint8_t Level(int x, int y, int c) {
  // The cast wraps the sum modulo 256: at (319, 199) in channel 2 the sum is 1016 and the level
  // 248.
  return static_cast<std::uint8_t>(x + 3 * y + 50 * c);
}

RgbImage Decoded(const Bytes& bytes) {
  // The name "in" begins the error messages the tests expect. With these arguments a picture of
  // 2x1 pixels decodes, while the picture verb refuses one of 40x25.
  return DecodeSourceImage(bytes, "in", {{1, 1}, {1, 1}});
}

TEST(SourceImageTest, SixteenBitPpmAndPgmAreReadLevelForLevel) {
  const struct {
    int channels;
    int width;
    int height;
  } cases[] = {{3, 320, 200}, {1, 320, 200}, {3, 40, 25}, {1, 40, 25}};
  for (const auto& c : cases) {
    const Bytes file =
        Pnm(c.channels, c.width, c.height, 65535,
            [](int x, int y, int k) { return 257u * Level(x, y, k); });
    // 65535 is 257 * 255, so a sample of 257 * level scales back to exactly that level, with no
    // rounding to allow for.
    const RgbImage image = Decoded(file);
    ASSERT_EQ(image.width, c.width);
    ASSERT_EQ(image.height, c.height);
    // Mismatches are counted and checked once, so a broken decoder reports one number instead of
    // up to 192000 failures. A grey picture must repeat its one channel in all three.
    int wrong = 0;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int k = 0; k < 3; ++k)
          wrong += image.Pixel(x, y)[k] != Level(x, y, c.channels == 3 ? k : 0);
    EXPECT_EQ(wrong, 0) << c.channels << " " << c.width;
  }
}

TEST(SourceImageTest, SixteenBitPicturesConvertOrAreTooSmall) {
  testing::TempDir dir;
  const Sample level = [](int x, int y, int k) {
    return 257u * Level(x, y, k);
  };
  dir.Write("big.ppm", Pnm(3, 320, 200, 65535, level));
  dir.Write("big.pgm", Pnm(1, 320, 200, 65535, level));
  dir.Write("small.ppm", Pnm(3, 40, 25, 65535, level));
  dir.Write("small.pgm", Pnm(1, 40, 25, 65535, level));
  for (const char* name : {"big.ppm", "big.pgm", "small.ppm", "small.pgm"}) {
    const std::string in = (dir.path() / name).string();
    const auto run = testing::RunConvertWith(
        {"picture", in, (dir.path() / "T.IMG").string()});
    // The first letter of the name picks the expectation: 320x200 is large enough, 40x25 is below
    // the minimum of 80x50.
    if (name[0] == 'b') {
      EXPECT_EQ(run.code, 0) << name << run.err;
    } else {
      EXPECT_EQ(run.code, 65) << name;
      EXPECT_EQ(run.err, "yule-convert: " + in +
                             " is too small (40x25 pixels; at least 80x50)\n");
    }
  }
}

TEST(SourceImageTest, MaximumValuesOtherThan255AreScaledToIt) {
  // The level is sample * 255 / maxval rounded to nearest: 500 of 1000 is 127.5 and gives 128, 2
  // of 1000 is 0.51 and gives 1, 1 of 1000 is 0.255 and gives 0. A sample above the maximum, 1001
  // of 1000, stops at 255. A maxval of 256 is the smallest that takes two bytes a sample.
  const struct {
    unsigned maxval;
    unsigned sample;
    int level;
  } cases[] = {
      {1000, 0, 0},        {1000, 1000, 255},   {1000, 500, 128},
      {1000, 2, 1},        {1000, 1, 0},        {1000, 1001, 255},
      {15, 15, 255},       {15, 1, 17},         {15, 8, 136},
      {1, 1, 255},         {255, 200, 200},     {256, 128, 128},
      {65535, 65535, 255}, {65535, 32767, 127}, {65535, 128, 0},
  };
  for (const auto& c : cases) {
    // Two pixels side by side, black and then the sample. The comment line also checks that the
    // header reader skips it.
    const Bytes file = Pnm(
        3, 2, 1, c.maxval, [&](int x, int, int) { return x ? c.sample : 0; },
        "# made by hand\n");
    const RgbImage image = Decoded(file);
    EXPECT_EQ(image.Pixel(1, 0)[2], c.level) << c.maxval << " " << c.sample;
    EXPECT_EQ(image.Pixel(0, 0)[0], 0);
  }
}

TEST(SourceImageTest, DamagedPnmHeadersAreRefused) {
  // In order: a width of zero, a maximum of zero, a maximum one above 65535, a header that stops
  // after the width, one with nothing after the maximum, and a width far too large. The rows are
  // read as C strings, so a zero byte in one would cut it short.
  const char* headers[] = {"P5\n0 1\n255\n\x01",
                           "P5\n1 1\n0\n\x01",
                           "P5\n1 1\n65536\n\x01\x01",
                           "P6\n1\n",
                           "P5 1 1 255",
                           "P5\n99999999 1\n255\n\x01"};
  for (const char* header : headers) {
    const std::string text = header;
    try {
      Decoded(Bytes(text.begin(), text.end()));
      ADD_FAILURE() << text;
    } catch (const ConvertError& error) {
      EXPECT_EQ(error.code(), kExitDataErr);
      EXPECT_EQ(std::string(error.what()), "in is damaged (a bad PNM header)");
    }
  }
  // A header with no pixels after it. The message must name the size, so the size has to be
  // checked before the missing 100 million bytes are noticed.
  const std::string huge = "P5\n10000 10000\n255\n";
  try {
    Decoded(Bytes(huge.begin(), huge.end()));
    ADD_FAILURE();
  } catch (const ConvertError& error) {
    EXPECT_EQ(std::string(error.what()),
              "in is too large (10000x10000 pixels)");
  }
}

// Both sizes must stay at 255 or below, because RawTga puts each into a single header byte.
constexpr int kWidth = 96;
constexpr int kHeight = 60;

Bytes Rgb(const std::function<std::uint8_t(int x, int y, int c)>& level) {
  Bytes rgb;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) rgb.push_back(level(x, y, c));
  return rgb;
}

// Levels a GIF's palette of 216 colours holds exactly.
std::uint8_t WebLevel(int x, int y, int c) {
  // Gives one of 0, 51, 102, 153, 204 and 255. At (4, 3) in channel 1 it is (1 + 1 + 2) % 6 = 4,
  // so 204.
  return static_cast<std::uint8_t>(51 * ((x / 4 + y / 3 + 2 * c) % 6));
}

// The write callback for stb_image_write. It may be called several times for one picture, so it
// adds to the end of the Bytes that context points to.
void Append(void* context, void* data, int size) {
  auto* bytes = static_cast<Bytes*>(context);
  bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                static_cast<std::uint8_t*>(data) + size);
}

// An unknown format name matches none of the branches and gives an empty file.
Bytes Stb(const char* format) {
  const Bytes rgb = Rgb(WebLevel);
  Bytes out;
  const std::string f = format;
  if (f == "png")
    stbi_write_png_to_func(Append, &out, kWidth, kHeight, 3, rgb.data(),
                           3 * kWidth);
  if (f == "bmp")
    stbi_write_bmp_to_func(Append, &out, kWidth, kHeight, 3, rgb.data());
  if (f == "jpg")
    stbi_write_jpg_to_func(Append, &out, kWidth, kHeight, 3, rgb.data(), 95);
  return out;
}

// An uncompressed TGA, rows from the top: the decoder copies its samples
// straight into the picture.
Bytes RawTga() {
  Bytes bytes = {0, 0, 2, 0,      0, 0,       0, 0,  0,
                 0, 0, 0, kWidth, 0, kHeight, 0, 24, 0x20};
  const Bytes rgb = Rgb(WebLevel);
  // TGA stores a pixel as blue, green, red, so the samples are swapped on the way in.
  for (std::size_t i = 0; i < rgb.size(); i += 3)
    bytes.insert(bytes.end(), {rgb[i + 2], rgb[i + 1], rgb[i]});
  return bytes;
}

// giflib passes back the pointer given to EGifOpen as UserData, and takes a return value other
// than size as a failed write.
int GifWrite(GifFileType* gif, const GifByteType* data, int size) {
  Append(gif->UserData, const_cast<GifByteType*>(data), size);
  return size;
}

Bytes Gif() {
  Bytes out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, GifWrite, &error);
  // giflib makes colour maps only in powers of two, so the 216 colours sit in a map of 256 and the
  // last 40 entries go unused.
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  // Entry 36 * r + 6 * g + b holds the colour with steps r, g and b: entry 100 is 2, 4, 4, that is
  // 102, 204, 204. The line loop below computes the same index from WebLevel, so the two must
  // agree.
  for (int i = 0; i < 216; ++i)
    map->Colors[i] = {static_cast<GifByteType>(51 * (i / 36)),
                      static_cast<GifByteType>(51 * (i / 6 % 6)),
                      static_cast<GifByteType>(51 * (i % 6))};
  EGifPutScreenDesc(gif, kWidth, kHeight, 8, 0, map);
  EGifPutImageDesc(gif, 0, 0, kWidth, kHeight, false, nullptr);
  std::vector<GifPixelType> line(kWidth);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x)
      line[x] = static_cast<GifPixelType>(WebLevel(x, y, 0) / 51 * 36 +
                                          WebLevel(x, y, 1) / 51 * 6 +
                                          WebLevel(x, y, 2) / 51);
    EGifPutLine(gif, line.data(), kWidth);
  }
  // Closing writes the byte that ends the file and frees gif, so it comes after the last line. The
  // map is still ours to free, as giflib keeps a copy.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

TEST(SourceImageTest, TruncatedPicturesOfEveryFormatAreRefused) {
  const struct {
    const char* format;
    Bytes file;
    bool lossless;
  } cases[] = {
      {"png", Stb("png"), true},
      {"jpg", Stb("jpg"), false},
      {"gif", Gif(), true},
      {"bmp", Stb("bmp"), true},
      {"tga", RawTga(), true},
      {"ppm", Pnm(3, kWidth, kHeight, 255, WebLevel), true},
      {"ppm16",
       Pnm(3, kWidth, kHeight, 65535,
           [](int x, int y, int c) { return 257u * WebLevel(x, y, c); }),
       true},
  };
  for (const auto& c : cases) {
    // The whole file has to decode first, so that the refusals below can only come from the cut.
    // JPEG changes the levels, so for it the width alone is checked.
    const RgbImage whole = Decoded(c.file);
    ASSERT_EQ(whole.width, kWidth) << c.format;
    if (c.lossless) {
      EXPECT_EQ(whole.rgb, Rgb(WebLevel)) << c.format;
    }
    // Half the file, and all but the last bytes that still belong to the
    // picture (a GIF's last byte only ends the file).
    const std::size_t tail = std::string(c.format) == "gif" ? 2 : 1;
    // The second cut takes no pixel data from a PNG or a JPEG, just a byte of the last checksum or
    // of the end marker, and it must still be refused.
    for (const std::size_t size : {c.file.size() / 2, c.file.size() - tail}) {
      try {
        Decoded(Bytes(c.file.begin(), c.file.begin() + size));
        ADD_FAILURE() << c.format << " cut to " << size;
      } catch (const ConvertError& error) {
        EXPECT_EQ(error.code(), kExitDataErr);
        EXPECT_EQ(std::string(error.what()),
                  "in is damaged (truncated: the file ends early)")
            << c.format << " cut to " << size;
      }
    }
  }
}

// An empty file is refused by every verb that reads a picture, before any
// decoder sees it.
TEST(SourceImageTest, AnEmptyFileIsRefusedByEveryPictureVerb) {
  testing::TempDir dir;
  dir.Write("empty.png", "");
  // A sound photo, so that in the last case the empty texture is the one thing to refuse.
  testing::WriteRgbPng(dir.path() / "photo.png", 640, 400, [](int x, int y) {
    return testing::Rgb{static_cast<std::uint8_t>(x), 9,
                        static_cast<std::uint8_t>(y)};
  });
  const std::string empty = (dir.path() / "empty.png").string();
  const std::string photo = (dir.path() / "photo.png").string();
  const std::string out = (dir.path() / "out").string();
  const std::vector<std::string> cases[] = {
      {"picture", empty, out},
      {"texture", empty, out},
      {"greeting", out, "--picture", empty},
      {"greeting", out, "--picture", photo, "--texture", empty},
  };
  // The four runs share one directory, so a file left behind by one would fail the checks of the
  // later ones as well.
  for (const std::vector<std::string>& args : cases) {
    const auto run = testing::RunConvertWith(args);
    EXPECT_EQ(run.code, kExitDataErr) << args[0];
    EXPECT_NE(run.err.find("yule-convert: " + empty + " is empty\n"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(testing::Entries(dir.path()),
              (std::vector<std::string>{"empty.png", "photo.png"}));
  }
}

// The bytes of the first Huffman-table segment at or after `from`, with its
// first table declaring 16 x 255 codes where a table has room for 256.
Bytes WithOverfullHuffmanTable(Bytes jpeg, std::size_t from) {
  // A segment is FF C4, two bytes of length, one byte of class and number, then 16 counts, which
  // is why the counts start at at + 5. The last byte written is at + 20, inside the bound of the
  // loop.
  for (std::size_t at = from; at + 22 < jpeg.size(); ++at) {
    if (jpeg[at] != 0xFF || jpeg[at + 1] != 0xC4) continue;
    for (std::size_t i = 0; i < 16; ++i) jpeg[at + 5 + i] = 0xFF;
    return jpeg;
  }
  ADD_FAILURE() << "no Huffman table after " << from;
  return jpeg;
}

// The decoder would write the codes past its table's arrays: a table that
// declares too many is refused, before the picture's size is even read or
// between the scans of a progressive JPEG.
TEST(SourceImageTest, AJpegHuffmanTableOfTooManyCodesIsRefused) {
  const Bytes baseline = Stb("jpg");
  const Bytes progressive = testing::FileBytes(
      YULE_DATA_DIR "/../fuzz/seeds/convert_picture/progressive.jpg");
  ASSERT_FALSE(progressive.empty());
  // Finds FF DA, the marker that starts a scan. Searching for a table from there damages one that
  // lies between scans. If there is no scan, the search starts at the end and
  // WithOverfullHuffmanTable reports the failure.
  const std::size_t first_scan = [&] {
    for (std::size_t at = 0; at + 1 < progressive.size(); ++at)
      if (progressive[at] == 0xFF && progressive[at + 1] == 0xDA) return at;
    return progressive.size();
  }();
  for (const Bytes& jpeg :
       {WithOverfullHuffmanTable(baseline, 0),
        WithOverfullHuffmanTable(progressive, first_scan)}) {
    try {
      Decoded(jpeg);
      ADD_FAILURE();
    } catch (const ConvertError& error) {
      EXPECT_EQ(std::string(error.what()), "in is damaged (bad Huffman table)");
    }
  }
  // The undamaged file must decode, which shows that the refusal came from the changed counts.
  EXPECT_EQ(Decoded(progressive).width, 12);
}

// 16 bits a sample through libpng; the decoder keeps the high byte.
TEST(SourceImageTest, SixteenBitPngIsReadLevelForLevel) {
  std::vector<std::uint16_t> samples;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) samples.push_back(257 * Level(x, y, c));
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_LINEAR_RGB;
  png_alloc_size_t size = 0;
  // The first call just measures. It is a macro that takes the address of image itself, hence no &
  // here, unlike in the write below.
  ASSERT_TRUE(png_image_write_get_memory_size(image, size, 0, samples.data(), 0,
                                              nullptr));
  Bytes file(size);
  ASSERT_TRUE(png_image_write_to_memory(&image, file.data(), &size, 0,
                                        samples.data(), 0, nullptr));
  // The write sets size to the bytes it really used.
  file.resize(size);
  // 8 bytes of signature, 8 of chunk length and type and 8 of width and height come before it.
  // This makes sure that libpng did not write 8-bit samples.
  ASSERT_EQ(file[24], 16);  // the bit depth in the header
  EXPECT_EQ(Decoded(file).rgb,
            Rgb([](int x, int y, int c) { return Level(x, y, c); }));
}

}  // namespace
}  // namespace yule
