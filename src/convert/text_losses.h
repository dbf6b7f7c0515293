#ifndef YULE_CONVERT_TEXT_LOSSES_H_
#define YULE_CONVERT_TEXT_LOSSES_H_

#include <map>
#include <string>
#include <vector>

namespace yule::convert {

// What a text could not keep as it was written, counted by character.
struct TextLosses {
  struct Replacement {
    std::string stand_in;  // in code page 437: ł by "l", € by "EUR"
    int count = 0;
  };
  // Characters the code page lacks, written as their nearest.
  std::map<char32_t, Replacement> replaced;
  // Characters with no stand-in at all, left out of the text: the ones
  // the text could not keep, emoji among them.
  std::map<char32_t, int> left_out;
  // Control characters, which a text does not show.
  std::map<char32_t, int> controls;

  // Whether characters were replaced or left out.
  bool Lost() const { return !replaced.empty() || !left_out.empty(); }
};

// One line a kind, the most frequent characters first: "12 characters
// replaced: ą→a ×5, ł→l ×4, ś→s ×3", "3 characters left out: ...",
// "2 emoji left out", "1 control character dropped: U+0007 ×1"; each
// starts with `name`. A character that is invisible or a control is named
// by its code point (U+202F).
std::vector<std::string> DescribeLosses(const TextLosses& losses,
                                        const std::string& name);

}  // namespace yule::convert

#endif  // YULE_CONVERT_TEXT_LOSSES_H_
