/*
 * Checks that a photo's orientation tag is read from its JPEG bytes and that the pixels are then
 * turned upright. The first test sends a tiny numbered image through tags 1 to 8 and compares the
 * pixel order. The other two build JPEGs in memory with a hand-made Exif block, and give them to
 * the tag reader or, as a file, to the whole picture command.
 */
#include "convert/exif_orientation.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using convert::RgbImage;

// A 3x2 image whose pixel (x, y) has red 10 * (y * 3 + x).
RgbImage Numbered() {
  RgbImage image{3, 2, std::vector<std::uint8_t>(18, 0)};
  for (int i = 0; i < 6; ++i)
    image.rgb[3 * i] = static_cast<std::uint8_t>(10 * i);
  return image;
}

std::vector<int> Reds(const RgbImage& image) {
  std::vector<int> reds;
  for (std::size_t i = 0; i < image.rgb.size(); i += 3)
    reds.push_back(image.rgb[i] / 10);
  return reds;
}

TEST(ExifOrientationTest, EachTagTurnsAndMirrorsUpright) {
  // The stored image:  0 1 2
  //                    3 4 5
  const struct {
    int tag;
    int width;
    // Pixel numbers of the upright image, row by row. Tags 5 to 8 swap the sides, so the width
    // becomes 2: under tag 6 the stored left column, read upwards, is the new top row, 3 0.
    std::vector<int> reds;
  } cases[] = {
      {1, 3, {0, 1, 2, 3, 4, 5}}, {2, 3, {2, 1, 0, 5, 4, 3}},
      {3, 3, {5, 4, 3, 2, 1, 0}}, {4, 3, {3, 4, 5, 0, 1, 2}},
      {5, 2, {0, 3, 1, 4, 2, 5}}, {6, 2, {3, 0, 4, 1, 5, 2}},
      {7, 2, {5, 2, 4, 1, 3, 0}}, {8, 2, {2, 5, 1, 4, 0, 3}},
  };
  for (const auto& c : cases) {
    const RgbImage upright = convert::Orient(Numbered(), c.tag);
    EXPECT_EQ(upright.width, c.width) << c.tag;
    EXPECT_EQ(Reds(upright), c.reds) << c.tag;
  }
}

// A JPEG of `width` x `height`, left half red and right half blue, with an
// Exif block holding this orientation tag (none for 0).
std::vector<std::uint8_t> Jpeg(int width, int height, int orientation,
                               bool little_endian) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(3) * width * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      rgb[3 * (y * width + x) + (x < width / 2 ? 0 : 2)] = 255;
  std::vector<std::uint8_t> jpeg;
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        // The writer may hand over the JPEG in several pieces, so each call appends.
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        out->insert(out->end(), static_cast<std::uint8_t*>(data),
                    static_cast<std::uint8_t*>(data) + size);
      },
      &jpeg, width, height, 3, rgb.data(), 95);
  if (orientation == 0) return jpeg;
  // An 8-byte TIFF header, then a directory of one entry: tag 0x0112, type 3 (a 16-bit value),
  // count 1.
  std::vector<std::uint8_t> tiff =
      little_endian
          ? std::vector<std::uint8_t>{'I', 'I',  42,   0, 8, 0, 0, 0, 1,
                                      0,   0x12, 0x01, 3, 0, 1, 0, 0, 0}
          : std::vector<std::uint8_t>{'M', 'M',  0,    42, 0, 0, 0, 8, 0,
                                      1,   0x01, 0x12, 0,  3, 0, 0, 0, 1};
  const std::uint8_t value = static_cast<std::uint8_t>(orientation);
  if (little_endian) {
    // The value fills the first two of its four bytes in the file's byte order; the last four
    // zeros say that no directory follows.
    tiff.insert(tiff.end(), {value, 0, 0, 0, 0, 0, 0, 0});
  } else {
    tiff.insert(tiff.end(), {0, value, 0, 0, 0, 0, 0, 0});
  }
  std::vector<std::uint8_t> app1 = {0xFF, 0xE1, 0, 0, 'E', 'x', 'i', 'f', 0, 0};
  app1.insert(app1.end(), tiff.begin(), tiff.end());
  // The segment length counts itself but not the two marker bytes: 36 - 2 = 34, which fits the low
  // byte.
  app1[3] = static_cast<std::uint8_t>(app1.size() - 2);
  // The block goes right behind the two-byte start marker.
  jpeg.insert(jpeg.begin() + 2, app1.begin(), app1.end());
  return jpeg;
}

TEST(ExifOrientationTest, ReadsTheTagInEitherByteOrderAndOneWithoutIt) {
  EXPECT_EQ(convert::ExifOrientation(Jpeg(16, 16, 6, true)), 6);
  EXPECT_EQ(convert::ExifOrientation(Jpeg(16, 16, 8, false)), 8);
  EXPECT_EQ(convert::ExifOrientation(Jpeg(16, 16, 0, true)), 1);
  std::vector<std::uint8_t> cut = Jpeg(16, 16, 6, true);
  // 2 marker bytes, 10 of segment header and 8 of TIFF header remain, so the directory is gone.
  cut.resize(20);
  EXPECT_EQ(convert::ExifOrientation(cut), 1);
}

TEST(ExifOrientationTest, SidewaysPhotoBecomesAnUprightPicture) {
  testing::TempDir dir;
  // Stored 200x100 on its side: upright it is 100x200, red above blue.
  dir.Write("side.jpg", Jpeg(200, 100, 6, false));
  const auto run =
      testing::RunConvertWith({"picture", (dir.path() / "side.jpg").string(),
                               (dir.path() / "T.IMG").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::vector<std::uint8_t> file =
      testing::FileBytes(dir.path() / "T.IMG");
  // 768 palette bytes come first, then 320 entries a row; this is row 40, column 160.
  const testing::Rgb top =
      testing::ShownColour(file, file[768 + 40 * 320 + 160]);
  const testing::Rgb bottom =
      testing::ShownColour(file, file[768 + 160 * 320 + 160]);
  EXPECT_GT(top.r, 200);
  EXPECT_LT(top.b, 60);
  EXPECT_GT(bottom.b, 200);
  EXPECT_LT(bottom.r, 60);
}

}  // namespace
}  // namespace yule
