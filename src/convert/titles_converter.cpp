#include "convert/titles_converter.h"

#include <string>
#include <string_view>
#include <utility>

#include "convert/text_converter.h"
#include "names/title_limits.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// Wider than any title, so that none is wrapped into a line of its own.
constexpr int kNoWrap = 1 << 20;

struct Title {
  const char* what;
  std::size_t room;
};

constexpr Title kTitles[] = {
    {"the banner's title", kBannerTitleLimit},
    {"the closing greeting", kGreetingTitleLimit},
};

// The converted text's lines, each without its CR LF and without the
// spaces that end it.
std::vector<std::string> TrimmedLines(const std::vector<std::uint8_t>& text) {
  const std::string_view all(reinterpret_cast<const char*>(text.data()),
                             text.size());
  std::vector<std::string> lines;
  for (std::size_t begin = 0; begin < all.size();) {
    const std::size_t end = all.find("\r\n", begin);
    std::string line(all.substr(begin, end - begin));
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(std::move(line));
    begin = end + 2;
  }
  return lines;
}

// Line `index` of the source as written, without the spaces that end it.
std::string SourceLine(const std::vector<std::uint8_t>& bytes,
                       const std::string& name, std::size_t index) {
  const std::u32string text = TextConverter::SourceCharacters(bytes, name);
  std::size_t begin = 0;
  for (std::size_t line = 0; line < index; ++line) {
    begin = text.find_first_of(U"\r\n", begin);
    if (begin == std::u32string::npos) return {};
    begin += text.compare(begin, 2, U"\r\n") == 0 ? 2 : 1;
  }
  std::u32string line =
      text.substr(begin, text.find_first_of(U"\r\n", begin) - begin);
  line.erase(line.find_last_not_of(U' ') + 1);
  std::string utf8;
  for (const char32_t c : line) utf8 += Utf8Of(c);
  return utf8;
}

// Titles are centred: a right-to-left one is not moved to the right.
TextOptions TitlesOptions() { return {kNoWrap, false, 0, false}; }

}  // namespace

std::u32string TitleCharacters(const std::vector<std::uint8_t>& bytes,
                               const std::string& name) {
  return TextConverter(TitlesOptions()).Characters(bytes, name);
}

ConvertedText ConvertTitles(const std::filesystem::path& source,
                            Report& report) {
  return ConvertTitlesBytes(TextConverter::ReadSource(source), source.string(),
                            report, {});
}

ConvertedText ConvertTitlesBytes(const std::vector<std::uint8_t>& bytes,
                                 const std::string& name, Report& report,
                                 const CellMap& cells) {
  ConvertedText converted =
      TextConverter(TitlesOptions(), cells).ConvertText(bytes, name, report);
  std::vector<std::string> lines = TrimmedLines(converted.bytes);
  // Blank lines after the two titles are the end of the file, not a third.
  while (lines.size() > 2 && lines.back().empty()) lines.pop_back();
  if (lines.size() > 2) {
    throw ConvertError(kExitDataErr,
                       name +
                           ": more than two lines; the titles are the "
                           "banner's on the first and the closing "
                           "greeting on the second");
  }
  std::vector<std::uint8_t>& file = converted.bytes;
  file.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Counted as the show draws it: one character a byte of the code page.
    if (lines[i].size() > kTitles[i].room) {
      throw ConvertError(kExitDataErr,
                         name + ": " + kTitles[i].what + " \"" +
                             SourceLine(bytes, name, i) + "\" is " +
                             std::to_string(lines[i].size()) +
                             " characters long in code page 437; it has room "
                             "for " +
                             std::to_string(kTitles[i].room));
    }
    file.insert(file.end(), lines[i].begin(), lines[i].end());
    file.insert(file.end(), {'\r', '\n'});
  }
  return converted;
}

}  // namespace yule::convert
