#ifndef YULE_TESTS_CONVERT_CONVERT_FIXTURE_H_
#define YULE_TESTS_CONVERT_CONVERT_FIXTURE_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace yule::testing {

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

// Writes a width x height RGB PNG with libpng; `pixel` gives each colour.
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::function<Rgb(int x, int y)>& pixel);

// A width x height RGB picture (3 bytes a pixel) encoded in memory with
// stb's writer: a JPEG at quality 90, or a PNG.
std::vector<std::uint8_t> EncodeRgb(int width, int height,
                                    const std::vector<std::uint8_t>& rgb,
                                    bool jpeg);

// The bytes of a file; empty when it cannot be read.
std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path);

struct ConvertRun {
  int code = 0;
  std::string out;
  std::string err;
};

// yule-convert as a library call with these arguments after its name.
ConvertRun RunConvertWith(const std::vector<std::string>& args);

// The names in a folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder);

// The colour the display shows for a palette entry of a picture file.
Rgb ShownColour(const std::vector<std::uint8_t>& picture_file, int entry);

// A BDF font of 8x16 cells, baseline 4 rows above the cell's bottom, with
// the given glyphs: (code point, the 16 row bytes).
std::string BdfFont(
    const std::vector<std::pair<int, std::vector<int>>>& glyphs);

// A PSF version 2 font of two 8x16 glyphs, one of 0x18 rows and one of 0x81
// rows; with its Unicode table, they show A and é (é also as e and a
// combining acute, a sequence).
std::vector<std::uint8_t> Psf2Font(bool table);

// The bytes as one gzip member.
std::vector<std::uint8_t> Gzip(const std::vector<std::uint8_t>& bytes);

}  // namespace yule::testing

#endif  // YULE_TESTS_CONVERT_CONVERT_FIXTURE_H_
