#ifndef YULE_CONVERT_CONVERT_HELP_H_
#define YULE_CONVERT_CONVERT_HELP_H_

#include <array>
#include <string_view>

namespace yule::convert {

// The verbs, in the order the help lists them.
inline constexpr std::array<std::string_view, 7> kVerbs = {
    "picture", "texture", "font", "letter", "finale", "titles", "greeting"};

// yule-convert --help.
std::string_view ProgramHelp();

// yule-convert VERB --help; empty for a word that is no verb.
std::string_view VerbHelp(std::string_view verb);

}  // namespace yule::convert

#endif  // YULE_CONVERT_CONVERT_HELP_H_
