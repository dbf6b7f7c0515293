// Damaged files of every kind yule-convert reads: each is either converted
// or refused with exit 65, and leaves no file behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "convert/convert_fixture.h"
#include "convert/phone_pictures.h"
#include "support/test_machine.h"

namespace yule {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Encoded(bool jpeg) {
  const int w = 96;
  const int h = 64;
  std::vector<std::uint8_t> rgb(3 * w * h);
  // 251 is prime, so the values run through 0 to 250 and repeat every 251 bytes, out of step with
  // the 288-byte rows.
  for (std::size_t i = 0; i < rgb.size(); ++i)
    rgb[i] = static_cast<std::uint8_t>(i * 7 % 251);
  return testing::EncodeRgb(w, h, rgb, jpeg);
}

// The same pattern as 8-bit RGBA, for the encoders of the phones' formats.
testing::Rgba Pattern() {
  // The index counts the alpha bytes too, so the second pixel starts at i = 4 with 28, where
  // Encoded has 21.
  testing::Rgba picture{96, 64, {}};
  for (std::size_t i = 0; i < 4u * 96 * 64; ++i)
    picture.pixels.push_back(
        i % 4 == 3 ? 255 : static_cast<std::uint8_t>(i * 7 % 251));
  return picture;
}

Bytes Drawing() {
  const std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 96 64\">"
      "<rect width=\"96\" height=\"64\" fill=\"#246\"/>"
      "<circle cx=\"48\" cy=\"32\" r=\"20\" fill=\"#fc0\"/></svg>";
  return {svg.begin(), svg.end()};
}

Bytes Psf() {
  Bytes bytes = {0x72, 0xB5, 0x4A, 0x86, 0,  0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0,
                 4,    0,    0,    0,    16, 0, 0, 0, 16, 0, 0, 0, 8, 0, 0, 0};
  // Adds 64 bytes, 4 glyphs of 16 bytes as the header declares, so a change to one needs a change
  // to the other.
  for (int i = 0; i < 64; ++i)
    bytes.push_back(static_cast<std::uint8_t>(i * 37));
  bytes.insert(bytes.end(),
               {'A', 0xFF, 0xC3, 0xA9, 0xFF, 0xFE, 'e', 0xFF, 'B', 0xFF});
  return bytes;
}

Bytes Text() {
  // Holds UTF-8 sequences of one to four bytes, a CRLF, a bare LF and a tab, so damage can fall
  // inside a sequence of any length.
  const std::string text =
      "Gr\xC3\xBC\xC3\x9F Gott, \xE2\x82\xAC and \xF0\x9F\x8E\x84!\r\n\tnext\n";
  return {text.begin(), text.end()};
}

// The file with a few bytes changed, cut short or stretched.
Bytes Scrambled(Bytes bytes, std::mt19937& random) {
  // The modulo by bytes.size() below needs a file that is not empty. The bytes come by value, so
  // the caller's whole copy survives for the next round.
  switch (random() % 3) {
    case 0:
      for (int k = 0; k < 4; ++k)
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
      break;
    case 1:
      // The new size is between 0 and size - 1, so the file is really shorter and may even be
      // empty.
      bytes.resize(random() % bytes.size());
      break;
    default:
      // Inserts 64 copies of one random byte before an existing byte, which shifts all that
      // follows.
      bytes.insert(bytes.begin() + static_cast<long>(random() % bytes.size()),
                   64, static_cast<std::uint8_t>(random()));
      break;
  }
  return bytes;
}

TEST(ScrambledInputsTest, AreConvertedOrRefusedAndLeaveNothing) {
  const struct {
    const char* verb;
    const char* name;
    Bytes bytes;
  } kinds[] = {
      {"picture", "in.png", Encoded(false)},
      {"picture", "in.jpg", Encoded(true)},
      {"picture", "in.webp", testing::LosslessWebp(Pattern())},
      {"picture", "in.tif", testing::Tiff({Pattern()}, 1)},
      {"picture", "in.heic", testing::Heic({Pattern()}, 1)},
      {"picture", "in.svg", Drawing()},
      {"texture", "in.png", Encoded(false)},
      {"font", "in.psf", Psf()},
      {"letter", "in.txt", Text()},
      {"finale", "in.txt", Text()},
  };
  // The fixed seed makes the damage repeatable. One generator serves all the rows, so adding or
  // moving a row changes the damage in the rows after it.
  std::mt19937 random(1224);
  for (const auto& kind : kinds) {
    for (int round = 0; round < 40; ++round) {
      // A new directory for each of the 400 runs, so the listing below shows what this run alone
      // left.
      testing::TempDir dir;
      dir.Write(kind.name, Scrambled(kind.bytes, random));
      const auto run =
          testing::RunConvertWith({kind.verb, (dir.path() / kind.name).string(),
                                   (dir.path() / "out").string()});
      ASSERT_TRUE(run.code == 0 || run.code == 65)
          << kind.verb << " " << round << ": " << run.code << " " << run.err;
      // A refused run must leave its input and nothing else, not even a partly written "out".
      const std::vector<std::string> expected =
          run.code == 0 ? std::vector<std::string>{kind.name, "out"}
                        : std::vector<std::string>{kind.name};
      std::vector<std::string> sorted = expected;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(testing::Entries(dir.path()), sorted)
          << kind.verb << " " << round;
    }
  }
}

}  // namespace
}  // namespace yule
