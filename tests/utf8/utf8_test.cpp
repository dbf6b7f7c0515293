/*
 * Checks UTF-8 decoding and encoding against tables of boundary cases, then against each other
 * over the whole code space. Decoding reports validity, code point and length, and the length
 * matters for bad input too, since it tells a caller how many bytes to step over. Encoding has no
 * failure result: what cannot be encoded becomes U+FFFD.
 */
#include "utf8/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace yule {
namespace {

struct DecodeCase {
  std::string bytes;
  // Needed beside `code_point`, because 0 is also the valid result for a NUL byte.
  bool valid;
  char32_t code_point;  // 0 for a bad sequence
  std::size_t length;   // of the character, or of the bad sequence
};

TEST(Utf8Test, DecodesTheLimitsOfEachFormAndRefusesTheRest) {
  // A bad sequence covers the bytes that could still begin a character. F0 9F 28 has length 2, as
  // 28 cannot continue it, while E0 80 AF has length 1, as 80 is already out of range after E0.
  // The NUL is built by count because the literal "\0" would convert to an empty string.
  const DecodeCase cases[] = {
      // One to four bytes, at their limits, and what follows is not taken.
      {std::string(1, '\0'), true, 0, 1},
      {"\x7F\x80", true, 0x7F, 1},
      {"\xC2\x80", true, 0x80, 2},
      {"\xDF\xBF", true, 0x7FF, 2},
      {"\xE0\xA0\x80", true, 0x800, 3},
      {"\xED\x9F\xBF", true, 0xD7FF, 3},
      {"\xEE\x80\x80", true, 0xE000, 3},
      {"\xEF\xBF\xBFx", true, 0xFFFF, 3},
      {"\xF0\x90\x80\x80", true, 0x10000, 4},
      {"\xF4\x8F\xBF\xBF", true, 0x10FFFF, 4},
      // A continuation byte that is not one, and one without a lead.
      {"\xC3\x28", false, 0, 1},
      {"\xE2\x28\xA1", false, 0, 1},
      {"\xF0\x9F\x28", false, 0, 2},
      {"\x80", false, 0, 1},
      {"\xBF\x80", false, 0, 1},
      // Overlong forms.
      {"\xC0\xAF", false, 0, 1},
      {"\xC1\xBF", false, 0, 1},
      {"\xE0\x80\xAF", false, 0, 1},
      {"\xE0\x9F\xBF", false, 0, 1},
      {"\xF0\x8F\xBF\xBF", false, 0, 1},
      // Surrogates, past U+10FFFF, and bytes that lead nothing.
      {"\xED\xA0\x80", false, 0, 1},
      {"\xED\xBF\xBF", false, 0, 1},
      {"\xF4\x90\x80\x80", false, 0, 1},
      {"\xF5\x80\x80\x80", false, 0, 1},
      {"\xF8\x88\x80\x80\x80", false, 0, 1},
      {"\xFE", false, 0, 1},
      {"\xFF", false, 0, 1},
      // Cut short at the end: the bytes that were there.
      {"\xC3", false, 0, 1},
      {"\xE2\x82", false, 0, 2},
      {"\xF0\x9F\x8E", false, 0, 3},
      {"", false, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    const Utf8Sequence sequence = DecodeUtf8(c.bytes);
    EXPECT_EQ(sequence.valid, c.valid) << testing::PrintToString(c.bytes);
    EXPECT_EQ(sequence.code_point, c.code_point)
        << testing::PrintToString(c.bytes);
    EXPECT_EQ(sequence.length, c.length) << testing::PrintToString(c.bytes);
  }
}

TEST(Utf8Test, BytesDecodeAsTheirText) {
  // E2 82 AC carries the bits 2, 02 and 2C, which make 0x2000 + 0x80 + 0x2C = 0x20AC. The last two
  // bytes start the same character and stop short.
  const std::vector<std::uint8_t> bytes = {0xE2, 0x82, 0xAC, 0xE2, 0x82};
  const Utf8Sequence euro = DecodeUtf8(bytes);
  EXPECT_TRUE(euro.valid);
  EXPECT_EQ(euro.code_point, U'\u20AC');
  EXPECT_EQ(euro.length, 3u);
  const Utf8Sequence cut = DecodeUtf8(std::span(bytes).subspan(3));
  EXPECT_FALSE(cut.valid);
  EXPECT_EQ(cut.length, 2u);
}

// Surrogates and values past 0x10FFFF come out as EF BF BD, the bytes of U+FFFD.
TEST(Utf8Test, EncodesEachFormAndNothingThatDecodingRefuses) {
  const std::pair<char32_t, std::string> cases[] = {
      {0, std::string(1, '\0')},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& [code_point, bytes] : cases)
    EXPECT_EQ(Utf8Of(code_point), bytes) << std::uint32_t{code_point};
  // The text already in `out` must stay in front of the appended bytes.
  std::string out = "a";
  AppendUtf8(out, U'\u00E9');
  EXPECT_EQ(out, "a\xC3\xA9");
}

TEST(Utf8Test, EveryCharacterComesBackFromItsBytes) {
  for (char32_t code_point = 0; code_point <= 0x10FFFF; ++code_point) {
    // Jumps over the surrogates D800 to DFFF, which encode as U+FFFD and so would not come back as
    // themselves.
    if (code_point == 0xD800) code_point = 0xE000;
    const std::string bytes = Utf8Of(code_point);
    const Utf8Sequence sequence = DecodeUtf8(bytes);
    // ASSERT stops at the first mismatch, where EXPECT could report over a million.
    ASSERT_TRUE(sequence.valid) << std::uint32_t{code_point};
    ASSERT_EQ(sequence.code_point, code_point);
    ASSERT_EQ(sequence.length, bytes.size()) << std::uint32_t{code_point};
  }
}

}  // namespace
}  // namespace yule
