#ifndef YULE_CONVERT_ENCODING_GUESS_H_
#define YULE_CONVERT_ENCODING_GUESS_H_

#include <cstdint>
#include <optional>
#include <span>

namespace yule::convert {

// An 8-bit code page a text may have been written in.
struct LegacyEncoding {
  const char* name;   // as a person knows it: Windows-1250
  const char* iconv;  // as iconv names it: CP1250
};

// The code page whose letters the bytes 80h-FFh of a text that is not UTF-8
// most plausibly are: each candidate reads them, and letters in words of
// one script score, controls, holes and stray symbols cost. Nothing when
// none reads them as text, or when the text is UTF-8 with a damaged
// sequence rather than a text of another code page. Only a guess to name:
// nothing is converted by it.
std::optional<LegacyEncoding> GuessLegacyEncoding(
    std::span<const std::uint8_t> bytes);

}  // namespace yule::convert

#endif  // YULE_CONVERT_ENCODING_GUESS_H_
