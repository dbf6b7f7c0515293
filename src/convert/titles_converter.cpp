#include "convert/titles_converter.h"

#include <string>
#include <string_view>
#include <utility>

#include "convert/text_converter.h"
#include "names/title_limits.h"
#include "platform/cp437.h"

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

}  // namespace

std::vector<std::uint8_t> ConvertTitles(const std::filesystem::path& source,
                                        Report& report, const CellMap& cells) {
  return ConvertTitlesBytes(TextConverter::ReadSource(source), source.string(),
                            report, cells);
}

std::vector<std::uint8_t> ConvertTitlesBytes(
    const std::vector<std::uint8_t>& bytes, const std::string& name,
    Report& report, const CellMap& cells) {
  std::vector<std::string> lines =
      TrimmedLines(TextConverter({kNoWrap, false, 0}, cells)
                       .ConvertBytes(bytes, name, report));
  // Blank lines after the two titles are the end of the file, not a third.
  while (lines.size() > 2 && lines.back().empty()) lines.pop_back();
  if (lines.size() > 2) {
    throw ConvertError(kExitDataErr,
                       name +
                           ": more than two lines; the titles are the "
                           "banner's on the first and the closing "
                           "greeting on the second");
  }
  std::vector<std::uint8_t> file;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Counted as the show draws it: one character a byte of the code page.
    if (lines[i].size() > kTitles[i].room) {
      throw ConvertError(kExitDataErr,
                         name + ": " + kTitles[i].what + " \"" +
                             Cp437ToUtf8(lines[i]) + "\" is " +
                             std::to_string(lines[i].size()) +
                             " characters long in code page 437; it has room "
                             "for " +
                             std::to_string(kTitles[i].room));
    }
    file.insert(file.end(), lines[i].begin(), lines[i].end());
    file.insert(file.end(), {'\r', '\n'});
  }
  return file;
}

}  // namespace yule::convert
