#include "platform/console.h"

#include "platform/cp437.h"

namespace yule {

Console::Console(std::ostream& out, std::ostream& err, bool out_is_terminal)
    : out_(out), err_(err), out_is_terminal_(out_is_terminal) {}

void Console::Clear() {
  ++clears_;
  screen_.Clear();
  if (out_is_terminal_) out_ << "\x1b[2J\x1b[H" << std::flush;
}

void Console::WriteLine(std::string_view cp437) {
  screen_.WriteLine(cp437);
  out_ << ScreenText(cp437) << '\n';
  out_.flush();
}

std::string Console::ScreenText(std::string_view cp437) {
  constexpr char kCr = 0x0D;
  constexpr char kLf = 0x0A;
  constexpr std::size_t kColumns = 80;
  std::string out;
  std::size_t column = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= cp437.size(); ++i) {
    if (i < cp437.size() && cp437[i] != kCr && cp437[i] != kLf) {
      column = (column + 1) % kColumns;
      continue;
    }
    out += Cp437ToUtf8(cp437.substr(from, i - from));
    from = i + 1;
    if (i == cp437.size()) break;
    if (cp437[i] == kCr) {
      out += '\r';
      column = 0;
    } else {
      // The cursor goes down a row and keeps its column.
      out += '\n';
      out.append(column, ' ');
    }
  }
  return out;
}

void Console::WriteError(std::string_view text) {
  errors_.emplace_back(text);
  screen_.WriteLine(text);
  err_ << Cp437ToUtf8(text) << '\n';
  err_.flush();
}

}  // namespace yule
