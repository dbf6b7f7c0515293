#include "convert/text_losses.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "convert/emoji_glyphs.h"
#include "platform/cp437.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// Characters listed by name in a line; the rest are counted.
constexpr std::size_t kListed = 8;

struct Entry {
  char32_t cp;
  int count;
  std::string shown;
};

utf8proc_category_t Category(char32_t cp) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(cp));
}

// Letters, digits, punctuation and symbols show as themselves; spaces,
// marks, controls and the rest as their code point.
std::string Shown(char32_t cp) {
  const utf8proc_category_t category = Category(cp);
  if (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO)
    return Utf8Of(cp);
  if (category >= UTF8PROC_CATEGORY_ND && category <= UTF8PROC_CATEGORY_SO)
    return Utf8Of(cp);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(cp));
  return name;
}

// A stand-in as the show draws it, quoted when it holds a space.
std::string ShownStandIn(const std::string& cp437) {
  const std::string utf8 = Cp437ToUtf8(cp437);
  return cp437.find(' ') == std::string::npos ? utf8 : "\"" + utf8 + "\"";
}

// "N WHAT: a ×3, b ×1, and 2 more", the most frequent first; `what` is
// the singular and the plural.
std::string Line(std::vector<Entry> entries,
                 const std::pair<const char*, const char*>& what,
                 const std::string& name) {
  std::stable_sort(
      entries.begin(), entries.end(),
      [](const Entry& a, const Entry& b) { return a.count > b.count; });
  int total = 0;
  for (const Entry& entry : entries) total += entry.count;
  std::string line = name + ": " + std::to_string(total) + " " +
                     (total == 1 ? what.first : what.second) + ":";
  for (std::size_t i = 0; i < entries.size() && i < kListed; ++i) {
    line += (i == 0 ? " " : ", ") + entries[i].shown + " \u00D7" +
            std::to_string(entries[i].count);
  }
  if (entries.size() > kListed)
    line += ", and " + std::to_string(entries.size() - kListed) + " more";
  return line;
}

}  // namespace

std::vector<std::string> DescribeLosses(const TextLosses& losses,
                                        const std::string& name) {
  std::vector<Entry> replaced;
  for (const auto& [cp, replacement] : losses.replaced) {
    replaced.push_back(
        {cp, replacement.count,
         Shown(cp) + "\u2192" + ShownStandIn(replacement.stand_in)});
  }
  std::vector<Entry> left_out;
  int emoji = 0;
  for (const auto& [cp, count] : losses.left_out) {
    if (IsPictograph(cp)) {
      emoji += count;
    } else {
      left_out.push_back({cp, count, Shown(cp)});
    }
  }
  std::vector<Entry> controls;
  for (const auto& [cp, count] : losses.controls)
    controls.push_back({cp, count, Shown(cp)});
  std::vector<std::string> lines;
  if (!replaced.empty()) {
    lines.push_back(
        Line(replaced, {"character replaced", "characters replaced"}, name));
  }
  if (!left_out.empty()) {
    lines.push_back(
        Line(left_out, {"character left out", "characters left out"}, name));
  }
  if (emoji > 0)
    lines.push_back(name + ": " + std::to_string(emoji) + " emoji left out");
  if (!controls.empty()) {
    lines.push_back(Line(
        controls, {"control character dropped", "control characters dropped"},
        name));
  }
  return lines;
}

}  // namespace yule::convert
