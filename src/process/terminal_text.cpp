#include "process/terminal_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace yule {
namespace {

// The length of the valid UTF-8 sequence at the start of `text`; 0 when
// there is none, or when it encodes a C1 control.
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and what lies past U+10FFFF are not UTF-8.
  constexpr std::uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kShortest[length] || (code >= 0xD800 && code <= 0xDFFF) ||
      code > 0x10FFFF) {
    return 0;
  }
  return code <= 0x9F ? 0 : length;  // C1 controls are escaped too
}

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
    } else if (const std::size_t length = Utf8Length(text); length > 0) {
      out.append(text.substr(0, length));
      used = length;
    } else {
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
