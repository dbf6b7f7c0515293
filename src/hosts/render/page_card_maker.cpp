/*
 * Builds the data of a greeting's page card from the text files the page carries and a still
 * rendered from the show. The texts pass through DosTextLines, which turns code page 437 into
 * UTF-8 lines, before titles are picked or lines joined. A missing file reads as empty, so the
 * titles fall back to the show's own, while a still that cannot be made throws.
 */
#include "hosts/render/page_card_maker.h"

#include "hosts/render/renderer.h"
#include "hosts/render/show_poster.h"
#include "names/title_limits.h"
#include "outputs/page/language_guess.h"
#include "platform/cp437.h"
#include "png/rgb_png.h"

namespace yule {
namespace {

// The bytes of the file `name` the page carries; empty without it.
std::string_view FileOf(const PageData& data, std::string_view name) {
  for (const auto& [file, bytes] : data) {
    if (file == name) return bytes;
  }
  return {};
}

// The lines joined by LF, empty lines at the end left out.
std::string Joined(std::vector<std::string> lines) {
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

// Line `index` of `lines`, or `own` where it is missing or empty.
std::string LineOr(const std::vector<std::string>& lines, std::size_t index,
                   const char* own) {
  return index < lines.size() && !lines[index].empty() ? lines[index] : own;
}

std::string StillPng(const std::filesystem::path& data_dir) {
  const RgbPicture still = MakeShowPoster(data_dir, kCardMoments, 1);
  std::string png = EncodeRgbPng(still.width, still.height, still.rgb);
  if (png.empty()) throw RenderError{"the page's still cannot be made"};
  return png;
}

}  // namespace

std::vector<std::string> DosTextLines(std::string_view bytes) {
  // Without a Ctrl-Z `find` gives npos, and substr then keeps the whole text.
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
    std::string_view line = bytes.substr(0, end);
    // For a line of spaces only, find_last_not_of gives npos, and adding 1 wraps it to 0, which
    // leaves an empty line.
    line = line.substr(0, line.find_last_not_of(' ') + 1);
    lines.push_back(Cp437ToUtf8(line));
    std::size_t next = end;
    // CR LF is taken as one line end, so "A", CR LF, CR LF, "B" gives three lines with an empty
    // one in the middle.
    if (next < bytes.size() && bytes[next] == '\r') ++next;
    if (next < bytes.size() && bytes[next] == '\n') ++next;
    bytes.remove_prefix(next);
  }
  return lines;
}

PageCard MakePageCard(const PageData& data,
                      const std::filesystem::path& data_dir,
                      const std::string& lang) {
  const std::vector<std::string> titles =
      DosTextLines(FileOf(data, "TITLES.TXT"));
  PageCard card;
  card.title = LineOr(titles, 0, kShowBannerTitle);
  card.greeting = LineOr(titles, 1, kShowGreetingTitle);
  card.letter = Joined(DosTextLines(FileOf(data, "LETTER.TXT")));
  card.closing = Joined(DosTextLines(FileOf(data, "FINALE.TXT")));
  // The guess reads card.letter, so the letter has to be filled in before this.
  card.lang = lang.empty() ? GuessLanguage(card.letter) : lang;
  card.still_png = StillPng(data_dir);
  return card;
}

}  // namespace yule
