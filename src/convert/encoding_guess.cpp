#include "convert/encoding_guess.h"

#include <iconv.h>
#include <utf8proc.h>

#include <array>
#include <string>
#include <vector>

#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// In the order a tie is settled: the first of code pages that read a text
// alike is named.
constexpr LegacyEncoding kCandidates[] = {
    {"ISO-8859-1", "ISO-8859-1"},
    {"Windows-1252", "CP1252"},
    {"ISO-8859-15", "ISO-8859-15"},
    {"Windows-1250", "CP1250"},
    {"ISO-8859-2", "ISO-8859-2"},
    {"Windows-1251", "CP1251"},
    {"KOI8-R", "KOI8-R"},
    {"CP437", "CP437"},
    {"CP850", "CP850"},
};

// What a code page makes of the bytes 80h-FFh; 0 where it has nothing.
using HighHalf = std::array<char32_t, 128>;

HighHalf ReadHighHalf(const char* code_page) {
  HighHalf half{};
  const iconv_t cd = iconv_open("UTF-32LE", code_page);
  if (cd == reinterpret_cast<iconv_t>(-1)) return half;
  for (std::size_t b = 0; b < half.size(); ++b) {
    char in = static_cast<char>(0x80 + b);
    unsigned char out[8];
    char* in_ptr = &in;
    char* out_ptr = reinterpret_cast<char*>(out);
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) == 0 &&
        sizeof out - out_left == 4)
      half[b] = out[0] | out[1] << 8 | out[2] << 16 | char32_t{out[3]} << 24;
  }
  iconv_close(cd);
  return half;
}

// One character of the text as a code page reads it.
struct Read {
  char32_t cp;
  bool high;  // from a byte 80h-FFh
};

bool IsLetter(char32_t cp) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
      return true;
    default:
      return false;
  }
}

bool IsGreekOrCyrillic(char32_t cp) { return cp >= 0x370 && cp <= 0x52F; }

// A letter from a high byte: a capital inside a word is less likely than a
// small letter or a capital that starts the word, a word of that letter
// alone less likely still, and a modifier letter (ⁿ) seldom written.
int LetterScore(char32_t cp, bool starts_word, bool alone) {
  const utf8proc_category_t category =
      utf8proc_category(static_cast<utf8proc_int32_t>(cp));
  if (category == UTF8PROC_CATEGORY_LM) return 0;
  if (alone || (category == UTF8PROC_CATEGORY_LU && !starts_word)) return 1;
  return 2;
}

// The high letters of one word. Greek or Cyrillic among ASCII letters is
// unlikely, and so is a third accented Latin letter in a row, as a text of
// another script read as Latin gives.
int ScoreWord(std::span<const Read> word) {
  bool ascii = false;
  for (const Read& r : word) ascii = ascii || !r.high;
  int score = 0;
  int run = 0;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (!word[k].high) {
      run = 0;
      continue;
    }
    const char32_t cp = word[k].cp;
    const int letter = LetterScore(cp, k == 0, word.size() == 1);
    if (IsGreekOrCyrillic(cp)) {
      score += ascii ? -4 : letter;
    } else {
      score += ++run >= 3 ? -3 : letter;
    }
  }
  return score;
}

// A high character outside words: punctuation belongs in a text as much as
// a letter does (¡Feliz, «Noël»), a hole,
// a control or a stray symbol (the bare currency sign ¤ among them) does
// not; currencies, spaces and the box drawings of the DOS code pages are
// neutral.
int ScoreOther(char32_t cp) {
  if (cp == 0 || (cp >= 0x80 && cp < 0xA0)) return -10;
  if (cp == 0xA4) return -2;
  if (cp >= 0x2500 && cp <= 0x259F) return 0;
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
    case UTF8PROC_CATEGORY_PD:
    case UTF8PROC_CATEGORY_PS:
    case UTF8PROC_CATEGORY_PE:
    case UTF8PROC_CATEGORY_PI:
    case UTF8PROC_CATEGORY_PF:
    case UTF8PROC_CATEGORY_PO:
      return 2;
    case UTF8PROC_CATEGORY_SC:
    case UTF8PROC_CATEGORY_ZS:
      return 0;
    default:
      return -2;
  }
}

// A high character between two letters: an apostrophe or a middle dot
// (l·l) belongs there, anything else does not.
int ScoreInside(char32_t cp) { return cp == 0x2019 || cp == 0xB7 ? 2 : -2; }

int Score(std::span<const std::uint8_t> bytes, const HighHalf& half) {
  std::vector<Read> text;
  text.reserve(bytes.size());
  for (const std::uint8_t b : bytes)
    text.push_back(b < 0x80 ? Read{b, false} : Read{half[b - 0x80], true});
  int score = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t end = i;
    while (end < text.size() && IsLetter(text[end].cp)) ++end;
    if (end > i) {
      score += ScoreWord(std::span(text).subspan(i, end - i));
      i = end;
      continue;
    }
    if (text[i].high) {
      const bool inside = i > 0 && i + 1 < text.size() &&
                          IsLetter(text[i - 1].cp) && IsLetter(text[i + 1].cp);
      score += inside ? ScoreInside(text[i].cp) : ScoreOther(text[i].cp);
    }
    ++i;
  }
  return score;
}

// The length of a damaged UTF-8 sequence at the start of `at`: a lead
// byte and the continuation bytes its length asks for, or at least one of
// them before the end; 0 for bytes not shaped so.
std::size_t ShapedLength(std::span<const std::uint8_t> at) {
  const std::uint8_t lead = at[0];
  if (lead < 0xC0 || lead > 0xF7) return 0;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::size_t k = 1;
  while (k < length && k < at.size() && (at[k] & 0xC0) == 0x80) ++k;
  return k == length || (k > 1 && k == at.size()) ? k : 0;
}

// UTF-8 with damage rather than another code page: sequences shaped as
// UTF-8, whole or damaged, are not rare among the bytes that are not, as
// they are where another code page's letters meet by chance.
bool DamagedUtf8(std::span<const std::uint8_t> bytes) {
  std::size_t utf8 = 0;
  std::size_t other = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const Utf8Sequence sequence = DecodeUtf8(bytes.subspan(i));
    std::size_t length = sequence.length;
    if (sequence.valid) {
      utf8 += length > 1;
    } else if (const std::size_t shaped = ShapedLength(bytes.subspan(i))) {
      ++utf8;
      length = shaped;
    } else {
      ++other;
    }
    i += length;
  }
  return utf8 * 4 >= other;
}

}  // namespace

std::optional<LegacyEncoding> GuessLegacyEncoding(
    std::span<const std::uint8_t> bytes) {
  if (DamagedUtf8(bytes)) return std::nullopt;
  int high = 0;
  for (const std::uint8_t b : bytes) high += b >= 0x80;
  std::optional<LegacyEncoding> best;
  // A guess reads the high bytes as text: a point each at least.
  int best_score = high - 1;
  for (const LegacyEncoding& candidate : kCandidates) {
    const int score = Score(bytes, ReadHighHalf(candidate.iconv));
    if (score > best_score) {
      best = candidate;
      best_score = score;
    }
  }
  return best;
}

}  // namespace yule::convert
