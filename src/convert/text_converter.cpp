#include "convert/text_converter.h"

#include <cstdio>
#include <span>
#include <string_view>

#include "convert/cp437_encoder.h"
#include "convert/file_io.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;

// One line of the source, as code points.
struct SourceLine {
  int number = 0;
  std::u32string text;
};

std::vector<SourceLine> SplitLines(const std::vector<std::uint8_t>& bytes,
                                   const std::string& name) {
  std::vector<SourceLine> lines(1, SourceLine{1, {}});
  std::size_t i = 0;
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB &&
      bytes[2] == 0xBF)
    i = 3;
  while (i < bytes.size()) {
    const Utf8Sequence sequence = DecodeUtf8(std::span(bytes).subspan(i));
    if (!sequence.valid) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "%02X", bytes[i]);
      throw ConvertError(kExitDataErr,
                         name + ": not UTF-8 at line " +
                             std::to_string(lines.back().number) + ", column " +
                             std::to_string(lines.back().text.size() + 1) +
                             " (byte " + hex + ")");
    }
    i += sequence.length;
    const char32_t cp = sequence.code_point;
    if (cp == U'\r' && i < bytes.size() && bytes[i] == '\n') continue;
    if (cp == U'\r' || cp == U'\n') {
      lines.push_back({lines.back().number + 1, {}});
    } else {
      lines.back().text += cp;
    }
  }
  if (lines.back().text.empty() && lines.size() > 1) lines.pop_back();
  if (lines.size() == 1 && lines[0].text.empty()) lines.clear();
  return lines;
}

std::string Where(const std::string& name, int line, std::size_t column) {
  return name + ": line " + std::to_string(line) + ", column " +
         std::to_string(column);
}

std::string EncodeLine(const SourceLine& line, const std::string& name,
                       Cp437Encoder& encoder, Report& report) {
  std::string out;
  for (std::size_t k = 0; k < line.text.size(); ++k) {
    const char32_t cp = line.text[k];
    if (cp == U'\t') {
      out.append(8 - out.size() % 8, ' ');
    } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      report.warnings.push_back(Where(name, line.number, k + 1) +
                                ": control character dropped");
    } else {
      const Cp437Encoder::Result encoded = encoder.Encode(cp);
      out += encoded.bytes;
      if (encoded.exact) continue;
      report.warnings.push_back(Where(name, line.number, k + 1) + ": " +
                                Utf8Of(cp) + " is not in code page 437, " +
                                (encoded.bytes == "?"
                                     ? "nothing near it, ? written"
                                     : encoded.bytes + " written"));
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> TextConverter::Wrap(std::string_view line, int width) {
  std::vector<std::string> lines;
  const std::size_t w = static_cast<std::size_t>(width);
  while (line.size() > w) {
    // The last space at or before column w + 1 ends the piece; without
    // one (or with only indentation before it) the word is cut. Only
    // those columns are searched, so a long line takes linear time.
    const std::string_view head = line.substr(0, w + 1);
    const std::size_t cut = head.rfind(' ');
    const std::size_t end =
        cut == std::string_view::npos ? cut : head.find_last_not_of(' ', cut);
    if (end == std::string_view::npos) {
      lines.emplace_back(line.substr(0, w));
      line.remove_prefix(w);
      continue;
    }
    lines.emplace_back(line.substr(0, end + 1));
    const std::size_t next = line.find_first_not_of(' ', cut);
    if (next == std::string_view::npos) return lines;
    line.remove_prefix(next);
  }
  lines.emplace_back(line);
  return lines;
}

std::vector<std::uint8_t> TextConverter::Convert(
    const std::filesystem::path& source, Report& report) const {
  return ConvertBytes(ReadInputFile(source, kMaxTextBytes), source.string(),
                      report);
}

std::vector<std::uint8_t> TextConverter::ConvertBytes(
    const std::vector<std::uint8_t>& bytes, const std::string& name,
    Report& report) const {
  const std::vector<SourceLine> lines = SplitLines(bytes, name);
  Cp437Encoder encoder;
  std::string text;
  int count = 0;
  for (const SourceLine& line : lines) {
    const std::vector<std::string> wrapped =
        Wrap(EncodeLine(line, name, encoder, report), options_.width);
    if (wrapped.size() > 1) {
      report.notes.push_back(name + ": line " + std::to_string(line.number) +
                             " wrapped into " + std::to_string(wrapped.size()) +
                             " lines of at "
                             "most " +
                             std::to_string(options_.width));
    }
    for (const std::string& piece : wrapped) text.append(piece).append("\r\n");
    count += static_cast<int>(wrapped.size());
  }
  if (options_.shown_lines > 0 && count > options_.shown_lines) {
    report.warnings.push_back(name + " makes " + std::to_string(count) +
                              " lines; the show reads "
                              "only the first " +
                              std::to_string(options_.shown_lines));
  }
  if (options_.ctrl_z_end) text += '\x1a';
  return {text.begin(), text.end()};
}

}  // namespace yule::convert
