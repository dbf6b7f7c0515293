/*
 * Guesses a letter's language by counting its words against short lists of frequent words, and
 * checks the form of language tags. GuessLanguage() has Words() split and lower-case the letter
 * once, then scores that list against each entry of Languages(). IsLanguageTag() is independent of
 * the guess and looks only at a tag's shape, not at whether the language exists.
 */
#include "outputs/page/language_guess.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <vector>

namespace yule {
namespace {

struct Language {
  const char* tag;
  // Frequent words that the other languages here rarely write.
  std::initializer_list<std::string_view> words;
};

// The order matters, as GuessLanguage() settles ties for the earlier entry. List words in lower
// case and without spaces, digits or apostrophes, since Words() splits at those and a word must
// match whole.
const std::array<Language, 12>& Languages() {
  static const std::array<Language, 12> kLanguages = {{
      {"en",
       {"the", "and", "you", "your", "with", "for", "we", "our", "merry",
        "christmas", "happy", "year", "this", "all", "of"}},
      {"de",
       {"und", "die", "der", "das", "ich", "wir", "ein", "eine", "euch", "dich",
        "ist", "nicht", "mit", "frohe", "weihnachten", "jahr", "auf", "zu",
        "für"}},
      {"fr",
       {"et", "le", "les", "nous", "vous", "une", "joyeux", "noël", "année",
        "est", "pour", "avec", "des", "du", "bonne"}},
      {"es",
       {"y", "el", "los", "las", "feliz", "navidad", "año", "para", "nosotros",
        "os", "del", "muy", "es", "próspero"}},
      {"it",
       {"il", "che", "di", "buon", "natale", "anno", "per", "vi", "auguri",
        "felice", "nuovo", "gli", "sono", "della", "tutti"}},
      {"nl",
       {"en", "het", "een", "van", "wij", "jullie", "zalig", "kerstfeest",
        "prettige", "kerstdagen", "gelukkig", "nieuwjaar", "ik", "niet",
        "met"}},
      {"pl",
       {"nie", "się", "jest", "wesołych", "świąt", "szczęśliwego", "nowego",
        "roku", "dla", "wam", "was", "w", "z"}},
      {"cs",
       {"je", "se", "veselé", "vánoce", "šťastný", "nový", "rok", "vám", "pro",
        "jsme", "vás", "nás", "v", "a"}},
      {"pt",
       {"o", "os", "um", "uma", "natal", "ano", "novo", "com", "vocês", "nós",
        "não", "boas", "festas", "e"}},
      {"sv",
       {"och", "att", "det", "som", "är", "jag", "vi", "god", "jul", "gott",
        "nytt", "år", "till", "er"}},
      {"ru",
       {"и", "в", "не", "на", "с", "рождеством", "новым", "годом", "вас", "вам",
        "мы", "я", "что", "это"}},
      {"el",
       {"και", "το", "να", "η", "ο", "καλά", "χριστούγεννα", "ευτυχισμένο",
        "νέο", "σας", "με", "την", "του"}},
  }};
  return kLanguages;
}

// The words of `text`, ASCII letters in lower case; every byte past ASCII
// belongs to a word.
std::vector<std::string> Words(std::string_view text) {
  // The list starts with one empty word, so back() is valid from the first byte. A separator opens
  // a new word only if the last one has letters, so a run of them adds one at most: "Ho, ho!"
  // gives "ho", "ho" and an empty word, which is dropped at the end.
  std::vector<std::string> words(1);
  for (const char c : text) {
    // The <cctype> functions are undefined for negative values, which a plain char past ASCII may
    // have.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalpha(byte)) {
      words.back() += static_cast<char>(std::tolower(byte));
    } else if (!words.back().empty()) {
      words.emplace_back();
    }
  }
  if (words.back().empty()) words.pop_back();
  return words;
}

}  // namespace

std::string GuessLanguage(std::string_view letter) {
  const std::vector<std::string> words = Words(letter);
  const char* best = "en";
  long best_count = 0;
  for (const Language& language : Languages()) {
    const long count =
        std::count_if(words.begin(), words.end(), [&](const std::string& word) {
          return std::find(language.words.begin(), language.words.end(),
                           word) != language.words.end();
        });
    // Strictly greater, so a tie keeps the earlier language and no match at all keeps "en". "vi"
    // alone counts 1 for both "it" and "sv" and gives "it"; "vi god jul" counts 1 against 3 and
    // gives "sv".
    if (count > best_count) {
      best = language.tag;
      best_count = count;
    }
  }
  return best;
}

bool IsLanguageTag(std::string_view tag) {
  bool primary = true;
  while (true) {
    // Without a further hyphen find() returns npos, which min() turns into the rest of the tag.
    const std::size_t end = std::min(tag.find('-'), tag.size());
    const std::string_view part = tag.substr(0, end);
    const bool fits = primary ? part.size() >= 2 && part.size() <= 3
                              : !part.empty() && part.size() <= 8;
    // The size is tested too because all_of() accepts an empty part: "de-" fails here on its
    // second round, when nothing is left after the hyphen.
    if (!fits || !std::all_of(part.begin(), part.end(), [&](char c) {
          const auto byte = static_cast<unsigned char>(c);
          return primary ? std::isalpha(byte) : std::isalnum(byte);
        })) {
      return false;
    }
    if (end == tag.size()) return true;
    tag.remove_prefix(end + 1);
    primary = false;
  }
}

}  // namespace yule
