#ifndef YULE_PLATFORM_CONSOLE_H_
#define YULE_PLATFORM_CONSOLE_H_

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_screen.h"

namespace yule {

// The text console. Texts are 8-bit DOS text (code page 437): they go onto
// the text screen, and to the streams as UTF-8; the terminal is cleared with
// ANSI only on a terminal. A line is written as it comes and not kept, so
// that a text of any length takes no more memory than the screen; only the
// report lines, one at most, are kept.
class Console {
 public:
  Console(std::ostream& out, std::ostream& err, bool out_is_terminal);

  void Clear();
  void WriteLine(std::string_view cp437);
  // A report line (a run-time error), written to the error stream.
  void WriteError(std::string_view text);

  TextScreen& screen() { return screen_; }
  const TextScreen& screen() const { return screen_; }

  // A line as the DOS screen of 80 columns shows it, in UTF-8: every byte
  // its glyph but CR (back to column 0) and LF (down one row, the column
  // kept).
  static std::string ScreenText(std::string_view cp437);
  const std::vector<std::string>& errors() const { return errors_; }
  int clears() const { return clears_; }

 private:
  std::ostream& out_;
  std::ostream& err_;
  bool out_is_terminal_;
  std::vector<std::string> errors_;
  int clears_ = 0;
  TextScreen screen_;
};

}  // namespace yule

#endif  // YULE_PLATFORM_CONSOLE_H_
