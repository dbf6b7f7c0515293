/*
 * Brings a text to one form by way of utf8proc, which works on UTF-8: the code points are encoded,
 * mapped in one call and decoded again, and the no-break spaces are made one on the way back. Pure
 * ASCII skips all of it.
 */
#include "convert/text_normaliser.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <string_view>

#include "utf8/utf8.h"

namespace yule::convert {
namespace {

constexpr char32_t kNoBreakSpace = 0xA0;

// Canonical composition leaves these three distinct, so they have to be folded by hand.
bool IsNoBreakSpace(char32_t cp) {
  return cp == kNoBreakSpace || cp == 0x202F || cp == 0x2007;
}

}  // namespace

std::u32string NormaliseText(const std::u32string& text) {
  // ASCII is its own normal form, and most of a letter is ASCII.
  if (std::all_of(text.begin(), text.end(),
                  [](char32_t cp) { return cp < 0x80; }))
    return text;
  std::string utf8;
  utf8.reserve(text.size());
  for (const char32_t cp : text) AppendUtf8(utf8, cp);
  utf8proc_uint8_t* mapped = nullptr;
  // The length is passed explicitly, so a zero character does not end the text early.
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &mapped,
                   static_cast<utf8proc_option_t>(
                       UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_IGNORE));
  // The text is UTF-8 already: only memory can fail.
  if (length < 0) throw std::bad_alloc();
  // utf8proc allocates the result with malloc and leaves it to the caller. `normal` only points
  // into it, so the owner must live until the loop is done.
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(
      mapped, &std::free);
  const std::string_view normal(reinterpret_cast<const char*>(mapped),
                                static_cast<std::size_t>(length));
  std::u32string out;
  out.reserve(normal.size());
  for (std::size_t i = 0; i < normal.size();) {
    const Utf8Sequence sequence = DecodeUtf8(normal.substr(i));
    out += IsNoBreakSpace(sequence.code_point) ? kNoBreakSpace
                                               : sequence.code_point;
    i += sequence.length;
  }
  return out;
}

}  // namespace yule::convert
