/*
 * Turns text into a form that a terminal shows rather than obeys, and writes messages and program
 * output. PrintLine passes its line through EscapeForTerminal, which walks the text one UTF-8
 * sequence at a time; the program name goes out as given. WriteAndFlush leaves its text unescaped
 * and reports a failure on a second stream.
 */
#include "process/terminal_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "utf8/utf8.h"

namespace yule {
namespace {

void AppendEscaped(std::string& out, std::uint8_t byte) {
  constexpr char kHex[] = "0123456789abcdef";
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

}  // namespace

std::string EscapeForTerminal(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<std::uint8_t>(text[0]);
    std::size_t used = 1;
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += static_cast<char>(byte);
    } else if (const Utf8Sequence sequence = DecodeUtf8(text);
               sequence.valid && sequence.code_point > 0x9F) {
      // Characters from U+00A0 on stay; controls and bad bytes do not.
      out.append(text.substr(0, sequence.length));
      used = sequence.length;
    } else {
      // One byte is consumed here, so decoding resumes at the very next one: U+0085, bytes C2 85,
      // comes out as \xc2\x85, the 85 being invalid alone.
      AppendEscaped(out, byte);
    }
    text.remove_prefix(used);
  }
  return out;
}

void PrintLine(std::ostream& stream, std::string_view program,
               std::string_view line) {
  stream << program << ": " << EscapeForTerminal(line) << '\n';
}

bool WriteAndFlush(std::ostream& out, std::string_view text,
                   std::string_view program, std::ostream& err) {
  // Cleared so that no reason left by an earlier call is reported below.
  errno = 0;
  out << text;
  out.flush();
  if (out) return true;
  const int error = errno;
  err << program << ": cannot write to standard output"
      << (error != 0 ? std::string(": ") + std::strerror(error) : "") << '\n';
  return false;
}

}  // namespace yule
