/*
 * Makes the input files of the converter's tests, runs the converter and reads back what it left.
 * Pictures and fonts are built from a few numbers, as bytes or text in memory or as a PNG on disk.
 * RunConvertWith calls the converter inside the test process and captures its exit code and both
 * output streams. The functions share no state, so a test can call them in any order.
 */
#include "convert/convert_fixture.h"

#include <png.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "convert/convert_main.h"

namespace yule::testing {

void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::function<Rgb(int x, int y)>& pixel) {
  // The cast comes first so that the whole product is worked out in std::size_t and not in int.
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(3) * width * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = pixel(x, y);
      std::uint8_t* p =
          rgb.data() + 3 * (static_cast<std::size_t>(y) * width + x);
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
    }
  }
  // libpng's simplified interface wants the struct zeroed and its version set before the call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The stride of 0 tells libpng that the rows follow one another without padding, as they do in
  // `rgb`. The call returns 0 on failure.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr))
    throw std::runtime_error("cannot write " + path.string());
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that did not open yields the end iterator at once, which gives the empty result.
  return {std::istreambuf_iterator<char>(in), {}};
}

ConvertRun RunConvertWith(const std::vector<std::string>& args) {
  std::vector<const char*> argv = {"yule-convert"};
  // argv only borrows the strings, so `args` must stay unchanged until RunConvert returns.
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  ConvertRun run;
  run.code =
      convert::RunConvert(static_cast<int>(argv.size()), argv.data(), out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::vector<std::string> Entries(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // A directory iterator promises no order; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

Rgb ShownColour(const std::vector<std::uint8_t>& picture_file, int entry) {
  auto level = [&](int c) {
    const std::uint8_t v = picture_file[3 * entry + c] & 0x3F;
    // Spreads 6 bits over 8 by repeating the top two at the bottom, so that full level stays full:
    // 63 gives 252 | 3 = 255, and 32 gives 128 | 2 = 130. The entry's three bytes must lie within
    // the file, as nothing checks the index.
    return static_cast<std::uint8_t>(v << 2 | v >> 4);
  };
  return {level(0), level(1), level(2)};
}

std::string BdfFont(
    const std::vector<std::pair<int, std::vector<int>>>& glyphs) {
  std::string text =
      "STARTFONT 2.1\nFONT "
      "-fixture-cell-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
      "SIZE 16 75 75\nFONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES "
      "4\nFONT_ASCENT 12\n"
      "FONT_DESCENT 4\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING "
      "\"1\"\nENDPROPERTIES\n"
      "CHARS " +
      std::to_string(glyphs.size()) + "\n";
  for (const auto& [code_point, rows] : glyphs) {
    text += "STARTCHAR u" + std::to_string(code_point) + "\nENCODING " +
            std::to_string(code_point) +
            "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 16 0 -4\nBITMAP\n";
    // The glyph's BBX line announces 16 rows, so the list must hold 16 values.
    for (int row : rows) {
      // Room for two digits and the closing null, with one to spare: a row must lie between 0 and
      // FFh.
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02X", row);
      text += std::string(hex) + "\n";
    }
    text += "ENDCHAR\n";
  }
  return text + "ENDFONT\n";
}

std::vector<std::uint8_t> Psf2Font(bool table) {
  // Magic, version 0, header size, flags, glyphs, bytes a glyph, height,
  // width: each a little-endian 32-bit word.
  const std::uint32_t header[8] = {0x864AB572, 0,  32, table ? 1u : 0u,
                                   2,          16, 16, 8};
  std::vector<std::uint8_t> bytes;
  for (const std::uint32_t word : header)
    for (int shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(word >> shift));
  bytes.resize(bytes.size() + 16, 0x18);
  bytes.resize(bytes.size() + 16, 0x81);
  // The header's flag was cleared along with this, so a reader does not look for a table after the
  // bitmaps.
  if (!table) return bytes;
  for (const int byte :
       {int{'A'}, 0xFF, 0xC3, 0xA9, 0xFE, int{'e'}, 0xCC, 0x81, 0xFF})
    bytes.push_back(static_cast<std::uint8_t>(byte));
  return bytes;
}

std::vector<std::uint8_t> Gzip(const std::vector<std::uint8_t>& bytes) {
  z_stream stream{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own.
  deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest size the result can have, so the single deflate call below can
  // finish without asking for more room.
  std::vector<std::uint8_t> out(deflateBound(&stream, bytes.size()) + 32);
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = out.data();
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

std::vector<std::uint8_t> EncodeRgb(int width, int height,
                                    const std::vector<std::uint8_t>& rgb,
                                    bool jpeg) {
  std::vector<std::uint8_t> out;
  // stb may deliver the picture in several pieces, so each is appended. The lambda captures
  // nothing because it has to convert to a plain function pointer; the vector travels through
  // `context`.
  auto sink = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                  static_cast<std::uint8_t*>(data) + size);
  };
  if (jpeg) {
    stbi_write_jpg_to_func(sink, &out, width, height, 3, rgb.data(), 90);
  } else {
    stbi_write_png_to_func(sink, &out, width, height, 3, rgb.data(), 3 * width);
  }
  return out;
}

}  // namespace yule::testing
