#ifndef YULE_PLATFORM_CP437_H_
#define YULE_PLATFORM_CP437_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace yule {

// DOS text (code page 437) as UTF-8, byte for byte.
std::string Cp437ToUtf8(std::string_view cp437);

// The code page 437 byte that types this code point: printable ASCII as it
// is, 128..255 where the code page shows the character; nothing for control
// characters and characters the code page lacks.
std::optional<std::uint8_t> Cp437FromCodePoint(std::uint32_t code_point);

}  // namespace yule

#endif  // YULE_PLATFORM_CP437_H_
