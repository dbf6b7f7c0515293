#ifndef YULE_CONVERT_TITLES_CONVERTER_H_
#define YULE_CONVERT_TITLES_CONVERTER_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/cell_plan.h"
#include "convert/convert_error.h"
#include "convert/text_converter.h"

namespace yule::convert {

// TITLES.TXT from a UTF-8 text of one or two lines: the banner's title, then
// the closing greeting, in code page 437 as the letter is (a character the
// code page lacks becomes its nearest), each line ending in CR LF and
// without the spaces at its end. Throws ConvertError(kExitDataErr) for more
// than two lines or a title longer than its scene has room for, counted in
// characters of the code page as the show draws them and quoted. A
// character given a cell of its own (`cells`) is written in it.
ConvertedText ConvertTitles(const std::filesystem::path& source,
                            Report& report);
// The same for the bytes of a titles file; `name` is what messages call it.
// The characters the titles are written in (TextConverter::Characters).
std::u32string TitleCharacters(const std::vector<std::uint8_t>& bytes,
                               const std::string& name);
ConvertedText ConvertTitlesBytes(const std::vector<std::uint8_t>& bytes,
                                 const std::string& name, Report& report,
                                 const CellMap& cells);

}  // namespace yule::convert

#endif  // YULE_CONVERT_TITLES_CONVERTER_H_
