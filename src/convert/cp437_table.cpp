#include "convert/cp437_table.h"

#include <array>
#include <string>

#include "platform/cp437.h"

namespace yule::convert {
namespace {

constexpr std::array<char32_t, 32> kControlPictures = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// The one character of a UTF-8 string of two or three bytes.
char32_t DecodeShort(const std::string& utf8) {
  auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(utf8[i]));
  };
  if (utf8.size() == 2) return (byte(0) & 0x1F) << 6 | (byte(1) & 0x3F);
  return (byte(0) & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
}

}  // namespace

char32_t Cp437Glyph(unsigned code) {
  if (code < kControlPictures.size()) return kControlPictures[code];
  if (code == 0x20 || code == 0xFF || code > 0xFF) return 0;
  if (code == 0x7F) return 0x2302;
  if (code < 0x80) return code;
  return DecodeShort(Cp437ToUtf8(std::string(1, static_cast<char>(code))));
}

}  // namespace yule::convert
