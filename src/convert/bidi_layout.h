#ifndef YULE_CONVERT_BIDI_LAYOUT_H_
#define YULE_CONVERT_BIDI_LAYOUT_H_

#include <string>
#include <string_view>
#include <vector>

namespace yule::convert {

// Whether a text holds a character the bidirectional algorithm may move:
// a right-to-left letter (Hebrew, Arabic), an Arabic digit, or a
// right-to-left embedding, override or isolate. A text without one lays
// out as it is written.
bool HasRightToLeft(std::u32string_view text);

// One paragraph (a line of the text, normalised, tabs expanded, no line
// ends) as the lines the show draws left to right, at most `width`
// characters each (at least 1). Its direction is its first strong
// character's (left to right without one). Arabic takes its joined forms
// (presentation forms, the lam-alef ligatures); then the paragraph is
// broken at spaces as TextConverter::Wrap breaks a line (a longer word is
// cut), and each line is put in visual order on its own, brackets mirrored
// in right-to-left runs, the directional controls dropped. A right-to-left
// paragraph's lines are right-aligned (`align_right`): spaces in front up
// to `width`. A
// paragraph without right-to-left characters comes back broken only.
// Linear in the paragraph's length. Throws std::bad_alloc when memory
// runs out, std::length_error past 2^31 - 1 characters.
std::vector<std::u32string> LayOutLines(std::u32string_view paragraph,
                                        int width, bool align_right = true);

}  // namespace yule::convert

#endif  // YULE_CONVERT_BIDI_LAYOUT_H_
