#ifndef YULE_CONVERT_TEXT_CONVERTER_H_
#define YULE_CONVERT_TEXT_CONVERTER_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/cell_plan.h"
#include "convert/convert_error.h"
#include "convert/text_losses.h"

namespace yule::convert {

struct TextOptions {
  int width = 30;          // lines are word-wrapped to this many characters
  bool ctrl_z_end = true;  // end the file with a Ctrl-Z byte
  int shown_lines = 0;     // lines the show reads (0: all)
  // A right-to-left line ends at the right edge of its width.
  bool align_right = true;
};

// A converted text and what it could not keep.
struct ConvertedText {
  std::vector<std::uint8_t> bytes;
  TextLosses losses;
};

// The letter and the closing text: UTF-8 or UTF-16 (LF, CR LF or CR line
// ends, an optional byte order mark) in, normalised (text_normaliser.h),
// DOS text in code page 437 out, every line ending in CR LF. Tabs become
// spaces to the next multiple of 8; other control characters are dropped;
// characters the code page lacks become their nearest, and those without
// one are left out, each kind reported in one line; a character given a
// cell of its own (`cells`) is written in it. A line with right-to-left
// characters (Hebrew, Arabic) is laid out in visual order (bidi_layout.h).
class TextConverter {
 public:
  static constexpr int kLetterWidth = 30;
  static constexpr int kLetterLines = 200;
  static constexpr int kFinaleWidth = 79;

  // The letter's: wrapped to what the viewer shows, ending with Ctrl-Z;
  // the closing text's: wrapped to the screen.
  static constexpr TextOptions kLetter{kLetterWidth, true, kLetterLines};
  static constexpr TextOptions kFinale{kFinaleWidth, false, 0};

  explicit TextConverter(TextOptions options, CellMap cells = {})
      : options_(options), cells_(std::move(cells)) {}

  // A text file's bytes, at most 4 MiB.
  static std::vector<std::uint8_t> ReadSource(
      const std::filesystem::path& source);
  // The characters of a text as it is written (decoded, normalised).
  static std::u32string SourceCharacters(const std::vector<std::uint8_t>& bytes,
                                         const std::string& name);
  // The characters ConvertText encodes: the source's, right-to-left lines
  // laid out (Arabic in its joined forms).
  std::u32string Characters(const std::vector<std::uint8_t>& bytes,
                            const std::string& name) const;
  // Throws ConvertError(kExitDataErr) for text that is not UTF-8.
  std::vector<std::uint8_t> Convert(const std::filesystem::path& source,
                                    Report& report) const;
  // The same for the bytes of a text; `name` is what the messages call it.
  std::vector<std::uint8_t> ConvertBytes(const std::vector<std::uint8_t>& bytes,
                                         const std::string& name,
                                         Report& report) const;
  // The same, with what the text could not keep as a value of its own.
  ConvertedText ConvertText(const std::vector<std::uint8_t>& bytes,
                            const std::string& name, Report& report) const;
  // Splits a line at spaces into lines of at most `width` characters; a
  // word longer than that is cut. A no-break space (FFh) is no space here.
  static std::vector<std::string> Wrap(std::string_view line, int width);

 private:
  TextOptions options_;
  CellMap cells_;
};

}  // namespace yule::convert

#endif  // YULE_CONVERT_TEXT_CONVERTER_H_
