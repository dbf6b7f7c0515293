#include "convert/bidi_layout.h"

#include <fribidi.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <span>
#include <stdexcept>

namespace yule::convert {
namespace {

// Mirrored brackets, combining marks kept after their letter, and Arabic in
// its presentation forms with the lam-alef ligatures.
constexpr FriBidiFlags kFlags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;

constexpr char32_t kArabicLetterMark = 0x061C;

// One line of a paragraph: where it starts and how many characters it has.
struct LineRange {
  std::size_t start;
  std::size_t length;
};

// A paragraph as the bidirectional algorithm sees it: its characters, their
// bidi types and embedding levels, one each, and its resolved direction.
struct Paragraph {
  std::vector<FriBidiChar> text;
  std::vector<FriBidiCharType> types;
  std::vector<FriBidiLevel> levels;
  FriBidiParType direction = FRIBIDI_PAR_ON;
};

FriBidiStrIndex Length(std::size_t size) {
  if (size >
      static_cast<std::size_t>(std::numeric_limits<FriBidiStrIndex>::max()))
    throw std::length_error("paragraph too long to lay out");
  return static_cast<FriBidiStrIndex>(size);
}

bool MayMove(FriBidiCharType type) {
  return FRIBIDI_IS_RTL(type) || FRIBIDI_IS_ARABIC(type);
}

// TextConverter::Wrap's breaks, as ranges of `text`: the last space at or
// before column width + 1 ends a line; without one, or with only spaces
// before it, the word is cut. Only those columns are searched, so a long
// paragraph takes linear time.
template <typename Char>
std::vector<LineRange> BreakLines(std::span<const Char> text,
                                  std::size_t width) {
  constexpr Char kSpace = U' ';
  std::vector<LineRange> lines;
  std::size_t start = 0;
  while (text.size() - start > width) {
    std::size_t cut = width + 1;
    while (cut > 0 && text[start + cut - 1] != kSpace) --cut;
    std::size_t end = cut;
    while (end > 0 && text[start + end - 1] == kSpace) --end;
    if (end == 0) {
      lines.push_back({start, width});
      start += width;
      continue;
    }
    lines.push_back({start, end});
    start += cut;
    while (start < text.size() && text[start] == kSpace) ++start;
    if (start == text.size()) return lines;
  }
  lines.push_back({start, text.size() - start});
  return lines;
}

// Rules P2 to I2: the types, the brackets' pairs and the levels.
Paragraph Analyse(std::u32string_view source) {
  const FriBidiStrIndex length = Length(source.size());
  Paragraph paragraph;
  paragraph.text.assign(source.begin(), source.end());
  paragraph.types.resize(source.size());
  fribidi_get_bidi_types(paragraph.text.data(), length, paragraph.types.data());
  std::vector<FriBidiBracketType> brackets(source.size());
  fribidi_get_bracket_types(paragraph.text.data(), length,
                            paragraph.types.data(), brackets.data());
  paragraph.levels.resize(source.size());
  if (fribidi_get_par_embedding_levels_ex(
          paragraph.types.data(), brackets.data(), length, &paragraph.direction,
          paragraph.levels.data()) == 0)
    throw std::bad_alloc();
  return paragraph;
}

// Joins Arabic letters over the whole paragraph, in logical order, and
// mirrors what stands in a right-to-left run.
void Shape(Paragraph& paragraph) {
  const FriBidiStrIndex length = Length(paragraph.text.size());
  std::vector<FriBidiArabicProp> joining(paragraph.text.size());
  fribidi_get_joining_types(paragraph.text.data(), length, joining.data());
  fribidi_join_arabic(paragraph.types.data(), length, paragraph.levels.data(),
                      joining.data());
  fribidi_shape(kFlags, paragraph.levels.data(), length, joining.data(),
                paragraph.text.data());
}

// The directional controls and marks, the other boundary neutrals and the
// fill a ligature leaves in its second letter's place draw nothing.
bool DrawsNothing(FriBidiChar character, FriBidiCharType type) {
  return FRIBIDI_IS_EXPLICIT_OR_BN(type) || FRIBIDI_IS_ISOLATE(type) ||
         character == FRIBIDI_CHAR_FILL || character == FRIBIDI_CHAR_LRM ||
         character == FRIBIDI_CHAR_RLM || character == kArabicLetterMark;
}

void DropInvisible(Paragraph& paragraph) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < paragraph.text.size(); ++i) {
    if (DrawsNothing(paragraph.text[i], paragraph.types[i])) continue;
    paragraph.text[kept] = paragraph.text[i];
    paragraph.types[kept] = paragraph.types[i];
    paragraph.levels[kept] = paragraph.levels[i];
    ++kept;
  }
  paragraph.text.resize(kept);
  paragraph.types.resize(kept);
  paragraph.levels.resize(kept);
}

// Rules L1 and L2 for one line: its characters in visual order.
void Reorder(Paragraph& paragraph, LineRange line) {
  if (line.length == 0) return;
  if (fribidi_reorder_line(kFlags, paragraph.types.data(), Length(line.length),
                           Length(line.start), paragraph.direction,
                           paragraph.levels.data(), paragraph.text.data(),
                           nullptr) == 0)
    throw std::bad_alloc();
}

template <typename Char>
std::u32string Piece(std::span<const Char> text, LineRange line,
                     std::size_t indent) {
  std::u32string piece(indent, U' ');
  const auto begin = text.begin() + static_cast<std::ptrdiff_t>(line.start);
  piece.append(begin, begin + static_cast<std::ptrdiff_t>(line.length));
  return piece;
}

}  // namespace

bool HasRightToLeft(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), [](char32_t character) {
    return MayMove(fribidi_get_bidi_type(character));
  });
}

std::vector<std::u32string> LayOutLines(std::u32string_view paragraph,
                                        int width, bool align_right) {
  const std::size_t columns = static_cast<std::size_t>(std::max(width, 1));
  std::vector<std::u32string> lines;
  if (!HasRightToLeft(paragraph)) {
    const std::span<const char32_t> text(paragraph);
    for (const LineRange line : BreakLines(text, columns))
      lines.push_back(Piece(text, line, 0));
    return lines;
  }
  Paragraph laid_out = Analyse(paragraph);
  Shape(laid_out);
  DropInvisible(laid_out);
  const bool right_aligned = align_right && FRIBIDI_IS_RTL(laid_out.direction);
  const std::span<const FriBidiChar> text(laid_out.text);
  for (const LineRange line : BreakLines(text, columns)) {
    Reorder(laid_out, line);
    lines.push_back(
        Piece(text, line, right_aligned ? columns - line.length : 0));
  }
  return lines;
}

}  // namespace yule::convert
