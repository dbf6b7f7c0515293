#include "utf8/utf8.h"

namespace yule {
namespace {

// How many continuation bytes a lead byte takes (0: it leads nothing), and
// the range of the first one, which refuses overlong forms, surrogates and
// what lies past U+10FFFF. The later ones are 80..BF.
struct Lead {
  std::size_t continuations = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
};

Lead LeadOf(std::uint8_t byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return {1};
  if (byte == 0xE0) return {2, 0xA0, 0xBF};
  if (byte == 0xED) return {2, 0x80, 0x9F};
  if (byte >= 0xE1 && byte <= 0xEF) return {2};
  if (byte == 0xF0) return {3, 0x90, 0xBF};
  if (byte >= 0xF1 && byte <= 0xF3) return {3};
  if (byte == 0xF4) return {3, 0x80, 0x8F};
  return {};
}

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

Utf8Sequence DecodeUtf8(std::span<const std::uint8_t> text) {
  if (text.empty()) return {};
  const std::uint8_t lead = text[0];
  if (lead < 0x80) return {lead, 1, true};
  Lead rule = LeadOf(lead);
  if (rule.continuations == 0) return {0, 1, false};
  char32_t code_point = lead & (0x3F >> rule.continuations);
  for (std::size_t i = 1; i <= rule.continuations; ++i) {
    if (i == text.size() || text[i] < rule.low || text[i] > rule.high)
      return {0, i, false};
    code_point = code_point << 6 | (text[i] & 0x3F);
    rule.low = 0x80;
    rule.high = 0xBF;
  }
  return {code_point, rule.continuations + 1, true};
}

Utf8Sequence DecodeUtf8(std::string_view text) {
  return DecodeUtf8(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF))
    code_point = kReplacement;
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
    return;
  }
  const int continuations = code_point < 0x800     ? 1
                            : code_point < 0x10000 ? 2
                                                   : 3;
  constexpr std::uint8_t kLeadBits[] = {0, 0xC0, 0xE0, 0xF0};
  out += static_cast<char>(kLeadBits[continuations] |
                           code_point >> (6 * continuations));
  for (int shift = 6 * (continuations - 1); shift >= 0; shift -= 6)
    out += static_cast<char>(0x80 | (code_point >> shift & 0x3F));
}

std::string Utf8Of(char32_t code_point) {
  std::string out;
  AppendUtf8(out, code_point);
  return out;
}

}  // namespace yule
