#ifndef YULE_CONVERT_BITMAP_CHARSET_H_
#define YULE_CONVERT_BITMAP_CHARSET_H_

#include <map>
#include <string>

namespace yule::convert {

// Which code of a one-byte charset shows each Unicode character, the
// charset named as a BDF or PCF font names it: its CHARSET_REGISTRY and
// CHARSET_ENCODING ("ISO8859" and "2", "KOI8" and "R", "Microsoft" and
// "CP1251"), read through iconv. Throws ConvertError(kExitDataErr), naming
// the charset, for one that iconv does not know, as a font's own symbols
// ("FontSpecific") are not.
std::map<char32_t, unsigned> CharsetCodes(const std::string& registry,
                                          const std::string& encoding,
                                          const std::string& name);

}  // namespace yule::convert

#endif  // YULE_CONVERT_BITMAP_CHARSET_H_
