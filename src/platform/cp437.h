#ifndef YULE_PLATFORM_CP437_H_
#define YULE_PLATFORM_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yule {

// The code point of the glyph that `byte` shows on the DOS screen: control
// codes too (3 is a heart, 127 a house, 0 blank), so that no byte of a text
// reaches a terminal as a control.
std::uint32_t Cp437Glyph(std::uint8_t byte);

// DOS text (code page 437) as UTF-8, byte for byte, each byte its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// The code page 437 byte that types this code point: printable ASCII as it
// is, 128..255 where the code page shows the character; nothing for control
// characters and characters the code page lacks.
std::optional<std::uint8_t> Cp437FromCodePoint(std::uint32_t code_point);

}  // namespace yule

#endif  // YULE_PLATFORM_CP437_H_
