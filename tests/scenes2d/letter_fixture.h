#ifndef YULE_TESTS_SCENES2D_LETTER_FIXTURE_H_
#define YULE_TESTS_SCENES2D_LETTER_FIXTURE_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "scenes2d/letter_viewer.h"
#include "support/test_machine.h"

namespace yule::testing {

// Every glyph but the space has the rows 11000001b: columns 0, 1 and 7 set.
inline std::vector<std::uint8_t> KnownFont() {
  std::vector<std::uint8_t> bytes(256 * 32, 0);
  for (int code = 0; code < 256; ++code) {
    if (code == ' ') continue;
    for (int row = 0; row < 16; ++row) bytes[code * 32 + row] = 0xC1;
  }
  return bytes;
}

// Lines "L1", "L2", ... each ended by CR LF.
inline std::string NumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "L" + std::to_string(i) + "\r\n";
  return text;
}

// The first page of `folder`'s LETTER.TXT as the viewer draws it with the
// folder's medieval.fnt.
inline Page RenderedLetterPage(const std::filesystem::path& folder) {
  TestDisplay t(folder);
  t.font.LoadFont("medieval.fnt");
  t.screen.OpenPages();
  Block page = t.platform.AllocateBlock();
  LetterViewer viewer(t.display);
  viewer.LoadLetter("LETTER.TXT");
  viewer.RenderLetterPage(*page, 1);
  return *page;
}

}  // namespace yule::testing

#endif  // YULE_TESTS_SCENES2D_LETTER_FIXTURE_H_
