#ifndef YULE_SEQUENCE_TITLES_H_
#define YULE_SEQUENCE_TITLES_H_

#include <optional>
#include <string>

#include "platform/platform.h"

namespace yule {

// The show's own titles in a greeting's language: TITLES.TXT, when the
// show's folder holds it, gives the banner's text on its first line and the
// closing greeting on its second (each line ends in CR LF, CR or LF, the
// text at a Ctrl-Z or the file's end; every byte is its glyph). Spaces at
// the end of a line are no part of its title; a title it does not give, or
// an empty line, keeps the show's own.
struct Titles {
  static constexpr char kFileName[] = "TITLES.TXT";

  std::optional<std::string> banner;
  std::optional<std::string> greeting;
};

// Reads TITLES.TXT. Without the file the show is as it always was; a file
// that cannot be read ends the program with its error number, and a title
// longer than its scene can draw with run-time error 201 (range check),
// counted and quoted a character a byte, as the scene would draw it.
Titles ReadTitles(Platform& platform);

}  // namespace yule

#endif  // YULE_SEQUENCE_TITLES_H_
