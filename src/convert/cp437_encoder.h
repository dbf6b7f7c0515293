#ifndef YULE_CONVERT_CP437_ENCODER_H_
#define YULE_CONVERT_CP437_ENCODER_H_

#include <iconv.h>
#include <locale.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "convert/cell_plan.h"

namespace yule::convert {

// Turns Unicode characters into code page 437 through iconv: a character
// the code page has becomes its byte, another one its transliteration
// (ł becomes l, € becomes EUR), and one without any becomes nothing. A
// character given a cell of its own (`cells`) becomes that cell's byte.
class Cp437Encoder {
 public:
  enum class Fit { kExact, kNear, kNone };
  struct Result {
    std::string bytes;  // empty for kNone
    Fit fit = Fit::kExact;
  };

  explicit Cp437Encoder(CellMap cells = {});
  Cp437Encoder(const Cp437Encoder&) = delete;
  Cp437Encoder& operator=(const Cp437Encoder&) = delete;
  ~Cp437Encoder();

  Result Encode(char32_t code_point);

 private:
  Result Look(char32_t code_point);
  static bool Run(iconv_t cd, const std::string& utf8, std::string& out);
  // The transliteration of a character that has none.
  static bool IsNoStandIn(char32_t code_point, const std::string& bytes);
  void Release();

  CellMap cells_;
  iconv_t exact_;
  iconv_t near_;
  // Transliteration follows the locale's tables: C.UTF-8's, whatever the
  // user's locale is, so that the output does not depend on it.
  locale_t locale_;
  // What each character asked for so far became.
  std::unordered_map<char32_t, Result> known_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_CP437_ENCODER_H_
