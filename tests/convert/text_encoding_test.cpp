/*
 * Feeds texts to the converter as raw bytes in several encodings and checks what comes out: the
 * finished DOS text, or the wording of the refusal. Byte-building helpers make the input, one
 * helper converts it, and another wraps that to turn a thrown error into its message while
 * checking its exit code. The tests share no state, since each conversion gets its own converter
 * and report.
 */
#include "convert/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/convert_error.h"
#include "convert/text_converter.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
  // Narrowing to uint8_t keeps the bit pattern, so "\xB3" arrives as 0xB3 even where char is
  // signed.
  return {text.begin(), text.end()};
}

// The UTF-16 form of a text, with or without its byte order mark.
std::vector<std::uint8_t> Utf16(const std::u32string& text, bool big,
                                bool mark) {
  // The mark goes in as an ordinary first unit, so the byte-order loop below writes it as FF FE or
  // FE FF without a special case.
  std::u16string units = mark ? u"\uFEFF" : u"";
  for (const char32_t cp : text) {
    if (cp < 0x10000) {
      units += static_cast<char16_t>(cp);
    } else {
      // U+1D11E less 0x10000 is 0xD11E: its upper bits, 0x34, give D834 and its lower ten, 0x11E,
      // give DD1E.
      units += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      units += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  std::vector<std::uint8_t> bytes;
  for (const char16_t unit : units) {
    const std::uint8_t high = unit >> 8;
    const std::uint8_t low = unit & 0xFF;
    bytes.insert(bytes.end(), big ? std::initializer_list{high, low}
                                  : std::initializer_list{low, high});
  }
  return bytes;
}

std::string Letter(const std::vector<std::uint8_t>& bytes) {
  Report report;
  const std::vector<std::uint8_t> out =
      TextConverter({TextConverter::kLetterWidth, true, 0})
          .ConvertBytes(bytes, "in.txt", report);
  return {out.begin(), out.end()};
}

// The refusal of a text, empty when it converts.
std::string Refusal(const std::vector<std::uint8_t>& bytes) {
  try {
    Letter(bytes);
  } catch (const ConvertError& error) {
    // Checked here so that every refusal in these tests is held to the same code.
    EXPECT_EQ(error.code(), 65);
    return error.what();
  }
  return {};
}

// The text mixes CR LF and a bare LF; both must come out as CR LF, followed by the closing 0x1A.
// The Polish letters fall back to plain ones, while the a with diaeresis has its own code page 437
// byte, 0x84.
TEST(TextEncodingTest, Utf16EitherWayWithOrWithoutMarkIsTheUtf8Text) {
  const std::u32string text =
      U"Frohe Weihnachten, Zofia!\r\nWeso\u0142ych \u015Awi\u0105t \u00E4\n";
  std::string utf8;
  for (const char32_t cp : text) utf8 += Utf8Of(cp);
  const std::string expected =
      "Frohe Weihnachten, Zofia!\r\nWesolych Swiat \x84\r\n\x1A";
  ASSERT_EQ(Letter(Bytes(utf8)), expected);
  EXPECT_EQ(Letter(Bytes("\xEF\xBB\xBF" + utf8)), expected) << "UTF-8 mark";
  // Without a mark, the converter has only the bytes themselves to tell UTF-16 and its byte order
  // by.
  for (const bool big : {false, true}) {
    for (const bool mark : {false, true}) {
      EXPECT_EQ(Letter(Utf16(text, big, mark)), expected)
          << (big ? "big" : "little") << "-endian, mark " << mark;
    }
  }
}

TEST(TextEncodingTest, Utf16KeepsCharactersPastTheBasicPlane) {
  // G clef, a pair of surrogates: left out as any emoji, nothing else.
  EXPECT_EQ(Letter(Utf16(U"a\U0001D11Eb", false, true)), "ab\r\n\x1A");
}

TEST(TextEncodingTest, BrokenUtf16IsRefusedWhereItBreaks) {
  std::vector<std::uint8_t> lone = Utf16(U"ok\nab", false, true);
  // In little-endian order 00 D8 is D800, a high surrogate, and the 'c' after it is no low one. It
  // follows "ab" on the second line, hence column 3.
  lone.insert(lone.end(), {0x00, 0xD8, 'c', 0x00});
  EXPECT_EQ(Refusal(lone),
            "in.txt: not UTF-16 at line 2, column 3 (a lone surrogate D800)");
  std::vector<std::uint8_t> odd = Utf16(U"ab", true, true);
  // The extra byte is half a unit. The mark takes up no column: a and b are 1 and 2, so the break
  // is at 3.
  odd.push_back('c');
  EXPECT_EQ(Refusal(odd),
            "in.txt: not UTF-16 at line 1, column 3 (an odd last byte)");
}

TEST(TextEncodingTest, LegacyCodePagesAreRefusedByName) {
  // Rows with the same words in two code pages differ only where the pages do: the Polish pair
  // shares B3, so 8C and B9 against A6 and B1 must decide. A literal is split before a letter such
  // as "e", which would otherwise be read as part of the hex escape.
  const struct {
    std::string bytes;
    std::string refusal;
  } cases[] = {
      {"Weso\xB3ych \x8Cwi\xB9t\n",  // Polish
       "in.txt: not UTF-8 at line 1, column 5 (byte B3); this looks like "
       "Windows-1250; convert it with `iconv -f CP1250 -t UTF-8 in.txt > "
       "in-utf8.txt`"},
      {"Weso\xB3ych \xA6wi\xB1t\n",
       "ISO-8859-2; convert it with `iconv -f "
       "ISO-8859-2 "},
      {"\xD1 \xCD\xEE\xE2\xFB\xEC \xE3\xEE\xE4\xEE\xEC\n",  // Russian
       "in.txt: not UTF-8 at line 1, column 1 (byte D1); this looks like "
       "Windows-1251; convert it with `iconv -f CP1251 -t UTF-8 in.txt > "
       "in-utf8.txt`"},
      {"\xF3 \xEE\xCF\xD7\xD9\xCD \xC7\xCF\xC4\xCF\xCD\n",
       "KOI8-R; convert it with `iconv -f KOI8-R "},
      {"Joyeux No\xEBl\n", "ISO-8859-1; convert it with `iconv -f ISO-8859-1 "},
      {"Joyeux No\xEBl, \x93\x9C ur\x94\n",
       "Windows-1252; convert it with `iconv -f CP1252 "},
      {"5 \xA4 f\xFCr dich\n", "ISO-8859-15; convert it with `iconv -f "},
      {"Fr\x94hliche Gr\x81\xE1"
       "e\n",
       "CP437; convert it with `iconv -f CP437 "},
  };
  for (const auto& c : cases) {
    const std::string refusal = Refusal(Bytes(c.bytes));
    // A search rather than a comparison, because some rows give only the part of the message that
    // names the code page.
    EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
  }
}

TEST(TextEncodingTest, DamagedUtf8IsNotTakenForAnotherCodePage) {
  const struct {
    std::string bytes;
    std::string refusal;
  } cases[] = {
      {"caf\xC3\xA9 \xE9t\xE9", "line 1, column 6 (byte E9)"},  // some UTF-8
      {"ab\xC0\x80", "line 1, column 3 (byte C0)"},             // overlong
      {"x\n\xED\xA0\x80", "line 2, column 1 (byte ED)"},        // surrogate
      {"ok \xE2\x82", "line 1, column 4 (byte E2)"},            // cut short
  };
  for (const auto& c : cases) {
    // The whole message is compared, so a code page suggestion after the position would fail.
    // Columns count characters, not bytes: in the first row the two-byte e with acute is column 4,
    // which puts the stray E9 at 6.
    EXPECT_EQ(Refusal(Bytes(c.bytes)), "in.txt: not UTF-8 at " + c.refusal);
  }
}

TEST(TextEncodingTest, TheSuggestedCommandQuotesNamesForTheShell) {
  Report report;
  try {
    TextConverter({30, true, 0})
        .ConvertBytes(Bytes("Weso\xB3ych \x8Cwi\xB9t\n"), "my letter's.txt",
                      report);
    FAIL() << "converted";
  } catch (const ConvertError& error) {
    // Inside single quotes the shell can't escape an apostrophe, so '\'' closes the quotes, adds
    // one and opens them again. The output name needs the same treatment.
    EXPECT_NE(std::string(error.what())
                  .find("-t UTF-8 'my letter'\\''s.txt' > "
                        "'my letter'\\''s-utf8.txt'`"),
              std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace yule::convert
