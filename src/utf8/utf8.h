#ifndef YULE_UTF8_UTF8_H_
#define YULE_UTF8_UTF8_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace yule {

// What a text starts with: one character, or a sequence that is not UTF-8.
struct Utf8Sequence {
  char32_t code_point = 0;  // the character; 0 for a bad sequence
  std::size_t length = 0;   // its bytes: 1 to 4, 0 only for an empty text
  bool valid = false;
};

// Decodes the sequence at the start of `text` by the one rule of UTF-8:
// overlong forms, surrogates (U+D800..U+DFFF), code points past U+10FFFF and
// bad or missing continuation bytes are refused. A bad sequence is its lead
// byte and the continuation bytes that could still have followed it, so the
// next sequence starts at the first byte that can begin a character; each
// caller decides what to do with the bad bytes.
Utf8Sequence DecodeUtf8(std::span<const std::uint8_t> text);
Utf8Sequence DecodeUtf8(std::string_view text);

// Appends the UTF-8 bytes of `code_point`; one that UTF-8 cannot hold (a
// surrogate, past U+10FFFF) as U+FFFD, so nothing written is refused above.
void AppendUtf8(std::string& out, char32_t code_point);
std::string Utf8Of(char32_t code_point);

}  // namespace yule

#endif  // YULE_UTF8_UTF8_H_
