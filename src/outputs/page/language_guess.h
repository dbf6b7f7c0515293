#ifndef YULE_OUTPUTS_PAGE_LANGUAGE_GUESS_H_
#define YULE_OUTPUTS_PAGE_LANGUAGE_GUESS_H_

#include <string>
#include <string_view>

namespace yule {

// The language a letter (UTF-8) is most likely written in, by its most
// common short words: "en", "de", "fr", "es", "it", "nl", "pl", "cs", "pt",
// "sv", "ru" or "el"; "en" when none of them shows.
std::string GuessLanguage(std::string_view letter);

// Whether `tag` reads as a language tag: two or three letters, then
// subtags of letters and digits after hyphens ("de", "pt-BR").
bool IsLanguageTag(std::string_view tag);

}  // namespace yule

#endif  // YULE_OUTPUTS_PAGE_LANGUAGE_GUESS_H_
