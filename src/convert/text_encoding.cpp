/*
 * Decides whether a text is UTF-16 or UTF-8 and decodes it strictly, stopping with a ConvertError
 * at the first thing that does not fit. The UTF-16 test runs first and hands its decoder the byte
 * order and the starting offset; whatever it does not recognise is read as UTF-8. Neither decoder
 * keeps track of lines: on a failure it passes on the characters decoded so far, and the line and
 * column are worked out from those.
 */
#include "convert/text_encoding.h"

#include <cstdio>
#include <filesystem>
#include <span>

#include "convert/convert_error.h"
#include "convert/encoding_guess.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

enum class ByteOrder { kLittle, kBig };

struct Utf16Form {
  ByteOrder order;
  std::size_t start;  // 2 after a byte order mark, else 0
};

// Pads with zeros to `digits`, so byte 9 shows as 09. The buffer holds eight digits, the most a
// 32-bit value needs, with room to spare.
std::string Hex(unsigned value, int digits) {
  char hex[12];
  std::snprintf(hex, sizeof hex, "%0*X", digits, value);
  return hex;
}

// The line and column of the character after `decoded`, counted as the
// converter splits lines.
std::string Place(const std::u32string& decoded) {
  int line = 1;
  std::size_t column = 1;
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    const char32_t cp = decoded[i];
    if (cp != U'\r' && cp != U'\n') {
      ++column;
      continue;
    }
    if (cp == U'\r' && i + 1 < decoded.size() && decoded[i + 1] == U'\n') ++i;
    ++line;
    column = 1;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// A word the shell reads as it is written.
std::string ShellWord(const std::string& word) {
  constexpr std::string_view kPlain =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-./"
      "+,:@%=";
  // An empty word needs quotes as well, or the shell would see no argument.
  if (!word.empty() && word.find_first_not_of(kPlain) == std::string::npos)
    return word;
  std::string quoted = "'";
  // Nothing is special inside single quotes but the quote itself, so each one closes the quoting,
  // adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (const char c : word)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Where the suggested conversion writes: NAME-utf8.EXT beside the file.
std::string Utf8Name(const std::string& name) {
  std::filesystem::path path(name);
  // The directory stays and only the last extension is split off: notes/letter.txt becomes
  // notes/letter-utf8.txt.
  path.replace_filename(path.stem().string() + "-utf8" +
                        path.extension().string());
  return path.string();
}

// `at` must be an offset into the whole of `bytes`, mark included. The guess looks at the whole
// file too, and without one the message ends after the byte.
[[noreturn]] void RefuseNotUtf8(const std::vector<std::uint8_t>& bytes,
                                const std::u32string& decoded, std::size_t at,
                                const std::string& name) {
  std::string message = name + ": not UTF-8 at " + Place(decoded) + " (byte " +
                        Hex(bytes[at], 2) + ")";
  if (const std::optional<LegacyEncoding> guess = GuessLegacyEncoding(bytes)) {
    message += std::string("; this looks like ") + guess->name +
               "; convert it with `iconv -f " + guess->iconv + " -t UTF-8 " +
               ShellWord(name) + " > " + ShellWord(Utf8Name(name)) + "`";
  }
  throw ConvertError(kExitDataErr, message);
}

[[noreturn]] void RefuseNotUtf16(const std::u32string& decoded,
                                 const std::string& why,
                                 const std::string& name) {
  throw ConvertError(kExitDataErr, name + ": not UTF-16 at " + Place(decoded) +
                                       " (" + why + ")");
}

// UTF-16 by its byte order mark, or plainly so without one: an even length
// and zero bytes, as the high halves of ASCII, in one of the two places
// (an eighth of the characters at least) and hardly in the other.
std::optional<Utf16Form> FindUtf16(const std::vector<std::uint8_t>& bytes) {
  // A mark settles it before any counting, even for an odd length, which DecodeUtf16 then refuses
  // by name.
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
    return Utf16Form{ByteOrder::kLittle, 2};
  if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
    return Utf16Form{ByteOrder::kBig, 2};
  if (bytes.empty() || bytes.size() % 2 != 0) return std::nullopt;
  std::size_t zeros[2] = {0, 0};
  // Index 0 counts the zero bytes at even offsets, index 1 those at odd ones.
  for (std::size_t i = 0; i < bytes.size(); ++i) zeros[i % 2] += bytes[i] == 0;
  const std::size_t units = bytes.size() / 2;
  // Little-endian text has its high halves at odd offsets. "Hi" as 48 00 69 00 has 2 units, two
  // zeros at odd offsets and none at even ones, so it passes as little-endian. Zeros spread evenly
  // over both places fail both ways.
  for (const std::size_t high : {1, 0}) {
    const std::size_t many = zeros[high];
    if (many > 0 && many * 8 >= units && zeros[1 - high] * 4 <= many)
      return Utf16Form{high == 1 ? ByteOrder::kLittle : ByteOrder::kBig, 0};
  }
  return std::nullopt;
}

std::u32string DecodeUtf16(const std::vector<std::uint8_t>& bytes,
                           Utf16Form form, const std::string& name) {
  const auto unit = [&](std::size_t at) -> char32_t {
    const unsigned first = bytes[at];
    const unsigned second = bytes[at + 1];
    return form.order == ByteOrder::kLittle ? second << 8 | first
                                            : first << 8 | second;
  };
  std::u32string text;
  for (std::size_t i = form.start; i < bytes.size(); i += 2) {
    // Happens only after a byte order mark, since without one FindUtf16 accepts even lengths
    // alone.
    if (i + 1 == bytes.size()) RefuseNotUtf16(text, "an odd last byte", name);
    const char32_t lead = unit(i);
    if (lead < 0xD800 || lead > 0xDFFF) {
      text += lead;
      continue;
    }
    // With fewer than two bytes left after the lead the trail is 0, which fails the range test
    // below, so a pair cut off by the end of the file is refused as a lone surrogate and nothing
    // is read past the end.
    const char32_t trail = i + 3 < bytes.size() ? unit(i + 2) : 0;
    if (lead > 0xDBFF || trail < 0xDC00 || trail > 0xDFFF)
      RefuseNotUtf16(text, "a lone surrogate " + Hex(lead, 4), name);
    // Each half carries 10 bits: D83C DF84 gives 10000 + F000 + 384 = 1F384 (hex).
    text += 0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00);
    // Skips the trail; the loop's own step skips the lead.
    i += 2;
  }
  return text;
}

std::u32string DecodeUtf8Text(const std::vector<std::uint8_t>& bytes,
                              const std::string& name) {
  std::size_t i = 0;
  // Skipping the mark by moving the offset keeps `i` an index into the whole file, as
  // RefuseNotUtf8 needs.
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB &&
      bytes[2] == 0xBF)
    i = 3;
  std::u32string text;
  while (i < bytes.size()) {
    const Utf8Sequence sequence = DecodeUtf8(std::span(bytes).subspan(i));
    if (!sequence.valid) RefuseNotUtf8(bytes, text, i, name);
    text += sequence.code_point;
    i += sequence.length;
  }
  return text;
}

}  // namespace

std::u32string DecodeText(const std::vector<std::uint8_t>& bytes,
                          const std::string& name) {
  // UTF-16 has to be tried first: ASCII text in it is also valid UTF-8, with a zero character
  // beside each letter, and would be accepted as that.
  if (const std::optional<Utf16Form> utf16 = FindUtf16(bytes))
    return DecodeUtf16(bytes, *utf16, name);
  return DecodeUtf8Text(bytes, name);
}

}  // namespace yule::convert
