#ifndef YULE_CLI_NEAREST_WORD_H_
#define YULE_CLI_NEAREST_WORD_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace yule {

// The word of `words` nearest to `typed` (fewest letters added, dropped,
// changed or swapped, case aside), when it is near enough to be what was
// meant: at most 2 edits, and fewer than half of `typed`'s letters.
std::optional<std::string> NearestWord(std::string_view typed,
                                       std::span<const std::string_view> words);

}  // namespace yule

#endif  // YULE_CLI_NEAREST_WORD_H_
