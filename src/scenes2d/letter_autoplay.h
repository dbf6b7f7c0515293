#ifndef YULE_SCENES2D_LETTER_AUTOPLAY_H_
#define YULE_SCENES2D_LETTER_AUTOPLAY_H_

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_source.h"
#include "platform/keyboard.h"
#include "platform/types.h"

namespace yule {

// The lines the letter viewer will show of `name` in the machine's `files`,
// by its loading rules (at most 200, each cut as shown); none when the file
// cannot be opened.
std::vector<std::string> ReadShownLetter(const FileSource& files,
                                         std::string_view name);

// The keys that page through `letter` and leave it, as offsets from the
// scene's start: PgDn once each page has stayed `page_time`, or without it
// its reading time (its words at 180 a minute, at least 4 s, at most 30 s),
// until the last page has stayed, then Esc.
std::vector<std::pair<Nanos, BiosKey>> LetterAutoplay(
    const std::vector<std::string>& letter, std::optional<Nanos> page_time);

}  // namespace yule

#endif  // YULE_SCENES2D_LETTER_AUTOPLAY_H_
