/*
 * Finds the width of a terminal, asking the kernel first and falling back on a string.
 */
#include "process/terminal_width.h"

#include <sys/ioctl.h>

#include <charconv>
#include <cstring>

namespace yule {

int TerminalColumns(int fd, const char* columns) {
  struct winsize size {};
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    return size.ws_col;
  }
  if (columns == nullptr) return 0;
  const char* end = columns + std::strlen(columns);
  int value = 0;
  const auto [at, error] = std::from_chars(columns, end, value);
  // Text after the digits is refused: "80x" parses as 80 but stops at the x.
  if (error != std::errc{} || at != end || value < 1 || value > 9999) return 0;
  return value;
}

}  // namespace yule
