#include "convert/psf_font.h"

#include <cstdio>
#include <span>

#include "convert/convert_error.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxGlyphs = 65536;

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
         static_cast<std::uint32_t>(b[at + 3]) << 24;
}

[[noreturn]] void Malformed(const std::string& name) {
  throw ConvertError(kExitDataErr, name + " is a damaged PSF font");
}

[[noreturn]] void NotUtf8(const std::string& name,
                          const std::vector<std::uint8_t>& bytes,
                          std::size_t at) {
  char hex[8];
  std::snprintf(hex, sizeof hex, "%02X", bytes[at]);
  throw ConvertError(kExitDataErr,
                     name +
                         " is a damaged PSF font: its Unicode table is "
                         "not UTF-8 at offset " +
                         std::to_string(at) + " (byte " + hex + ")");
}

void ReadGlyphs(const std::vector<std::uint8_t>& bytes, std::size_t at,
                std::size_t count, std::size_t size, const std::string& name,
                PsfFont& font) {
  if (count == 0 || count > kMaxGlyphs || size == 0 ||
      size != static_cast<std::size_t>(font.height * font.bytes_per_row) ||
      at + count * size > bytes.size())
    Malformed(name);
  for (std::size_t g = 0; g < count; ++g) {
    const auto* start = bytes.data() + at + g * size;
    font.glyphs.emplace_back(start, start + size);
  }
}

// Version 1's table: 16-bit characters after each other, FFFE before the
// sequences (not used here), FFFF after each glyph's entry.
void ReadTable1(const std::vector<std::uint8_t>& bytes, std::size_t at,
                PsfFont& font) {
  for (std::size_t g = 0; g < font.glyphs.size(); ++g) {
    bool in_sequence = false;
    for (; at + 1 < bytes.size(); at += 2) {
      const char32_t value = bytes[at] | bytes[at + 1] << 8;
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequence = true;
      if (!in_sequence) font.glyph_of.try_emplace(value, static_cast<int>(g));
    }
    at += 2;
  }
}

// Version 2's table: UTF-8 characters, FE before the sequences, FF after
// each glyph's entry. A byte there that is not UTF-8 damages the font.
void ReadTable2(const std::vector<std::uint8_t>& bytes, std::size_t at,
                const std::string& name, PsfFont& font) {
  for (std::size_t g = 0; g < font.glyphs.size() && at < bytes.size(); ++g) {
    bool in_sequence = false;
    while (at < bytes.size() && bytes[at] != 0xFF) {
      if (bytes[at] == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      const Utf8Sequence character = DecodeUtf8(std::span(bytes).subspan(at));
      if (!character.valid) NotUtf8(name, bytes, at);
      at += character.length;
      if (!in_sequence)
        font.glyph_of.try_emplace(character.code_point, static_cast<int>(g));
    }
    ++at;
  }
}

}  // namespace

std::optional<PsfFont> ReadPsf(const std::vector<std::uint8_t>& bytes,
                               const std::string& name) {
  PsfFont font;
  if (bytes.size() >= 4 && bytes[0] == 0x36 && bytes[1] == 0x04) {
    font.width = 8;
    font.height = bytes[3];
    font.bytes_per_row = 1;
    const std::size_t count = (bytes[2] & 1) ? 512 : 256;
    ReadGlyphs(bytes, 4, count, font.height, name, font);
    if (bytes[2] & 6) ReadTable1(bytes, 4 + count * font.height, font);
    return font;
  }
  if (bytes.size() >= 32 && Le32(bytes, 0) == 0x864AB572) {
    const std::uint32_t header = Le32(bytes, 8);
    const std::uint32_t count = Le32(bytes, 16);
    font.height = static_cast<int>(Le32(bytes, 24) & 0xFFFF);
    font.width = static_cast<int>(Le32(bytes, 28) & 0xFFFF);
    font.bytes_per_row = (font.width + 7) / 8;
    if (header < 32 || font.width == 0) Malformed(name);
    ReadGlyphs(bytes, header, count, Le32(bytes, 20), name, font);
    if (Le32(bytes, 12) & 1)
      ReadTable2(bytes,
                 header + static_cast<std::size_t>(count) * Le32(bytes, 20),
                 name, font);
    return font;
  }
  return std::nullopt;
}

}  // namespace yule::convert
