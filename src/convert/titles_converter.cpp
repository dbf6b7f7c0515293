#include "convert/titles_converter.h"

#include <string>
#include <string_view>

#include "convert/text_converter.h"
#include "names/title_limits.h"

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

}  // namespace

std::vector<std::uint8_t> ConvertTitles(const std::filesystem::path& source,
                                        Report& report) {
  const std::vector<std::uint8_t> text =
      TextConverter({kNoWrap, false, 0}).Convert(source, report);
  const std::string_view all(reinterpret_cast<const char*>(text.data()),
                             text.size());
  std::size_t line = 0;
  for (std::size_t begin = 0; begin < all.size(); ++line) {
    const std::size_t end = all.find("\r\n", begin);
    if (line == 2) {
      throw ConvertError(kExitDataErr,
                         source.string() +
                             ": more than two lines; the titles are the "
                             "banner's on the first and the closing "
                             "greeting on the second");
    }
    const std::size_t length = end - begin;
    if (length > kTitles[line].room) {
      throw ConvertError(kExitDataErr,
                         source.string() + ": " + kTitles[line].what + " is " +
                             std::to_string(length) +
                             " characters long; it has room for " +
                             std::to_string(kTitles[line].room));
    }
    begin = end + 2;
  }
  return text;
}

}  // namespace yule::convert
