#ifndef YULE_SCENES2D_LETTER_AUTOPLAY_H_
#define YULE_SCENES2D_LETTER_AUTOPLAY_H_

#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_source.h"
#include "platform/keyboard.h"
#include "platform/types.h"

namespace yule {

// The lines the letter viewer will show of `name` in the machine's `files`,
// by its loading rules (at most 200); 0 when the file cannot be opened.
int CountLetterLines(const FileSource& files, std::string_view name);

// The keys that page through a letter of `line_count` lines and leave it,
// as offsets from the scene's start: PgDn every 4 s until the last page has
// shown 4 s, then Esc.
std::vector<std::pair<Nanos, BiosKey>> LetterAutoplay(int line_count);

}  // namespace yule

#endif  // YULE_SCENES2D_LETTER_AUTOPLAY_H_
