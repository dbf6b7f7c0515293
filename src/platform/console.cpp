#include "platform/console.h"

#include "platform/cp437.h"

namespace yule {

Console::Console(std::ostream& out, std::ostream& err, bool out_is_terminal)
    : out_(out), err_(err), out_is_terminal_(out_is_terminal) {}

void Console::Clear() {
  ++clears_;
  lines_.clear();
  if (out_is_terminal_) out_ << "\x1b[2J\x1b[H" << std::flush;
}

void Console::WriteLine(std::string_view cp437) {
  lines_.emplace_back(cp437);
  out_ << Cp437ToUtf8(cp437) << '\n';
  out_.flush();
}

void Console::WriteError(std::string_view text) {
  errors_.emplace_back(text);
  err_ << Cp437ToUtf8(text) << '\n';
  err_.flush();
}

}  // namespace yule
