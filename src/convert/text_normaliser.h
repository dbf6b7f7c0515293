#ifndef YULE_CONVERT_TEXT_NORMALISER_H_
#define YULE_CONVERT_TEXT_NORMALISER_H_

#include <string>

namespace yule::convert {

// A text as its characters are meant, one form for each: composed (NFC,
// so that e and a combining acute are é), without the default-ignorable
// characters that draw nothing (variation selectors, zero-width spaces and
// joiners, the word joiner, byte order marks, soft hyphens), and with every
// no-break space (U+00A0, U+202F, U+2007) as U+00A0. Throws std::bad_alloc
// when memory runs out.
std::u32string NormaliseText(const std::u32string& text);

}  // namespace yule::convert

#endif  // YULE_CONVERT_TEXT_NORMALISER_H_
