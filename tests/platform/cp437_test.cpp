#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace yule {
namespace {

TEST(Cp437Test, CodesOfTypedCharacters) {
  EXPECT_EQ(Cp437FromCodePoint('~'), 0x7E);
  EXPECT_EQ(Cp437FromCodePoint(0xFC), 0x81);    // u umlaut
  EXPECT_EQ(Cp437FromCodePoint(0xDF), 0xE1);    // sharp s
  EXPECT_EQ(Cp437FromCodePoint(0x2591), 0xB0);  // light shade
  EXPECT_EQ(Cp437FromCodePoint(0x7F), std::nullopt);
  EXPECT_EQ(Cp437FromCodePoint(0x20AC), std::nullopt);
}

TEST(Cp437Test, ControlCodesShowTheirGlyphs) {
  EXPECT_EQ(Cp437Glyph(0x03), 0x2665u);  // heart
  EXPECT_EQ(Cp437Glyph(0x7F), 0x2302u);  // house
  EXPECT_EQ(Cp437Glyph(0x1B), 0x2190u);  // arrow left
  EXPECT_EQ(Cp437Glyph(0x07), 0x2022u);  // bullet
  EXPECT_EQ(Cp437Glyph(0x00), 0x20u);    // blank
  EXPECT_EQ(Cp437Glyph('A'), 0x41u);
  EXPECT_EQ(Cp437Glyph(0xFE), 0x25A0u);
  EXPECT_EQ(Cp437ToUtf8("\x03\x7f"), "\u2665\u2302");
  // No byte comes out as a control code.
  for (int byte = 0; byte < 256; ++byte) {
    const std::string utf8 =
        Cp437ToUtf8(std::string(1, static_cast<char>(byte)));
    for (const char c : utf8) {
      const auto unit = static_cast<unsigned char>(c);
      EXPECT_TRUE(unit >= 0x20 && unit != 0x7F) << byte;
    }
  }
}

}  // namespace
}  // namespace yule
