#include "convert/text_converter.h"

#include <string_view>
#include <utility>

#include "convert/bidi_layout.h"
#include "convert/cp437_encoder.h"
#include "convert/file_io.h"
#include "convert/text_encoding.h"
#include "convert/text_normaliser.h"

namespace yule::convert {
namespace {

constexpr std::size_t kMaxTextBytes = std::size_t{4} << 20;

// One line of the source, as code points.
struct SourceLine {
  int number = 0;
  std::u32string text;
};

std::vector<SourceLine> SplitLines(const std::u32string& text) {
  std::vector<SourceLine> lines(1, SourceLine{1, {}});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t cp = text[i];
    if (cp == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') continue;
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

bool IsControl(char32_t cp) {
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
}

std::string EncodeLine(const SourceLine& line, Cp437Encoder& encoder,
                       TextLosses& losses) {
  std::string out;
  for (const char32_t cp : line.text) {
    if (cp == U'\t') {
      out.append(8 - out.size() % 8, ' ');
      continue;
    }
    if (IsControl(cp)) {
      ++losses.controls[cp];
      continue;
    }
    const Cp437Encoder::Result encoded = encoder.Encode(cp);
    out += encoded.bytes;
    if (encoded.fit == Cp437Encoder::Fit::kNear) {
      TextLosses::Replacement& replacement = losses.replaced[cp];
      replacement.stand_in = encoded.bytes;
      ++replacement.count;
    } else if (encoded.fit == Cp437Encoder::Fit::kNone) {
      ++losses.left_out[cp];
    }
  }
  return out;
}

// The line with its tabs as spaces to the next multiple of 8 and without
// its control characters, counted in `losses`.
std::u32string Clean(const std::u32string& text, TextLosses& losses) {
  std::u32string clean;
  for (const char32_t cp : text) {
    if (cp == U'\t') {
      clean.append(8 - clean.size() % 8, U' ');
    } else if (IsControl(cp)) {
      ++losses.controls[cp];
    } else {
      clean += cp;
    }
  }
  return clean;
}

// A line with right-to-left characters as the lines the show draws (in
// visual order, wrapped); any other line as it is.
std::vector<std::u32string> LaidOut(const SourceLine& line,
                                    const TextOptions& options,
                                    TextLosses& losses) {
  if (!HasRightToLeft(line.text)) return {line.text};
  return LayOutLines(Clean(line.text, losses), options.width,
                     options.align_right);
}

// A line as the lines it makes in the code page.
std::vector<std::string> EncodeLines(const SourceLine& line,
                                     const TextOptions& options,
                                     Cp437Encoder& encoder,
                                     TextLosses& losses) {
  if (!HasRightToLeft(line.text))
    return TextConverter::Wrap(EncodeLine(line, encoder, losses),
                               options.width);
  // Laid out already: each piece is a line of its own, wrapped again only
  // where stand-ins longer than their characters (€ as EUR) widen it.
  std::vector<std::string> lines;
  for (const std::u32string& piece : LaidOut(line, options, losses)) {
    for (std::string& part : TextConverter::Wrap(
             EncodeLine({line.number, piece}, encoder, losses), options.width))
      lines.push_back(std::move(part));
  }
  return lines;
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

std::vector<std::uint8_t> TextConverter::ReadSource(
    const std::filesystem::path& source) {
  return ReadInputFile(source, kMaxTextBytes);
}

std::u32string TextConverter::SourceCharacters(
    const std::vector<std::uint8_t>& bytes, const std::string& name) {
  return NormaliseText(DecodeText(bytes, name));
}

std::u32string TextConverter::Characters(const std::vector<std::uint8_t>& bytes,
                                         const std::string& name) const {
  std::u32string characters;
  TextLosses ignored;
  for (const SourceLine& line : SplitLines(SourceCharacters(bytes, name))) {
    for (const std::u32string& piece : LaidOut(line, options_, ignored))
      characters.append(piece).push_back(U'\n');
  }
  return characters;
}

std::vector<std::uint8_t> TextConverter::Convert(
    const std::filesystem::path& source, Report& report) const {
  return ConvertBytes(ReadSource(source), source.string(), report);
}

std::vector<std::uint8_t> TextConverter::ConvertBytes(
    const std::vector<std::uint8_t>& bytes, const std::string& name,
    Report& report) const {
  return ConvertText(bytes, name, report).bytes;
}

ConvertedText TextConverter::ConvertText(const std::vector<std::uint8_t>& bytes,
                                         const std::string& name,
                                         Report& report) const {
  const std::vector<SourceLine> lines =
      SplitLines(SourceCharacters(bytes, name));
  Cp437Encoder encoder(cells_);
  ConvertedText converted;
  std::string text;
  int count = 0;
  for (const SourceLine& line : lines) {
    const std::vector<std::string> wrapped =
        EncodeLines(line, options_, encoder, converted.losses);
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
  for (std::string& line : DescribeLosses(converted.losses, name))
    report.warnings.push_back(std::move(line));
  if (options_.shown_lines > 0 && count > options_.shown_lines) {
    report.warnings.push_back(name + " makes " + std::to_string(count) +
                              " lines; the show reads "
                              "only the first " +
                              std::to_string(options_.shown_lines));
  }
  if (options_.ctrl_z_end) text += '\x1a';
  converted.bytes.assign(text.begin(), text.end());
  return converted;
}

}  // namespace yule::convert
