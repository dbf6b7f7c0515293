#include "convert/cp437_table.h"

#include <cstdint>

#include "platform/cp437.h"

namespace yule::convert {

char32_t Cp437Glyph(unsigned code) {
  if (code > 0xFF) return 0;
  // The screen's own table, less the blanks: NUL and the space show as
  // spaces there, the last code as a no-break space.
  const std::uint32_t glyph = yule::Cp437Glyph(static_cast<std::uint8_t>(code));
  return glyph == 0x20 || glyph == 0xA0 ? 0 : glyph;
}

}  // namespace yule::convert
