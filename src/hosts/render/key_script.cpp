/*
 * Parses the text form of timed key presses and writes the help on it. ParseKeyScript cuts the
 * script into items, splits each into time and key, and leaves the parts to ParseSeconds and
 * ParseKeyName; the first bad item ends the parse with a message and no keys. Text quoted in a
 * message goes through Shown first.
 */
#include "hosts/render/key_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "names/key_names.h"

namespace yule {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    // std::tolower is undefined for negative values, which a plain char above 127 may have, hence
    // the unsigned char.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that does not fit, so `ptr` must have reached the end:
  // "12x" is refused, and a number too large for an int sets `ec`. A minus sign is accepted here;
  // CodeKey's range check turns it away.
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

std::optional<BiosKey> CodeKey(std::string_view lower) {
  const bool plain = lower.starts_with("chr:");
  if (!plain && !lower.starts_with("ext:")) return std::nullopt;
  // Both prefixes are four characters long, so one offset serves either.
  std::optional<int> n = ParseNumber(lower.substr(4));
  if (!n || *n < 1 || *n > 255) return std::nullopt;
  const auto code = static_cast<std::uint8_t>(*n);
  return plain ? BiosKey::Plain(code) : BiosKey::Extended(code);
}

// A piece of the script as a message shows it: at most about kShownLength
// characters, control and non-ASCII bytes as \xNN, so that a stray paste
// cannot flood or drive the terminal.
std::string Shown(std::string_view text) {
  constexpr std::size_t kShownLength = 40;
  std::string shown;
  std::size_t used = 0;
  // The length is tested before a byte is added, so an escape begun at 39 characters ends at 43.
  for (; used < text.size() && shown.size() < kShownLength; ++used) {
    const auto byte = static_cast<unsigned char>(text[used]);
    if (byte >= 32 && byte < 127) {
      shown += static_cast<char>(byte);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      // The high and low four bits each pick a hex digit: byte 27 gives 1 and 11, shown as \x1b.
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  if (used < text.size()) {
    shown += "... (" + std::to_string(text.size()) + " bytes)";
  }
  return shown;
}

// `text` in lines of at most `width` columns, broken between words.
std::string WrapWords(std::string_view text, std::size_t width) {
  std::string wrapped;
  std::size_t line = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    const std::string_view word = text.substr(pos, end - pos);
    pos = end + 1;
    // The 1 counts the space before the word. A word wider than `width` is not split but gets a
    // line to itself, and `line > 0` avoids an empty line before it.
    if (line > 0 && line + 1 + word.size() > width) {
      wrapped += '\n';
      line = 0;
    } else if (line > 0) {
      wrapped += ' ';
      ++line;
    }
    wrapped += word;
    line += word.size();
  }
  return wrapped + '\n';
}

}  // namespace

std::optional<Nanos> ParseSeconds(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  // One side of the dot may be empty, so "5." and ".25" pass, but "." and empty text do not.
  if (whole.empty() && fraction.empty()) return std::nullopt;
  if (fraction.size() > 9) return std::nullopt;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(whole) || !digits(fraction)) return std::nullopt;
  // A day of emulated time is far more than any show; it keeps the sum safe.
  if (whole.size() > 6) return std::nullopt;
  Nanos nanos = 0;
  for (char c : whole) nanos = nanos * 10 + (c - '0');
  nanos *= kSecond;
  Nanos unit = kSecond;
  // Each digit is worth a tenth of the one before: "12.5" is 12 s plus 5 times 100,000,000 ns.
  // With at most nine decimals `unit` ends at 1 and not at 0, so no digit is lost.
  for (char c : fraction) {
    unit /= 10;
    nanos += (c - '0') * unit;
  }
  return nanos;
}

std::optional<BiosKey> ParseKeyName(std::string_view name) {
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    // A single character keeps its case, so "a" and "A" are different keys. Space and control
    // characters are refused.
    if (c > KeyCode::kSpace && c < 127) return BiosKey::Plain(c);
    return std::nullopt;
  }
  if (std::optional<BiosKey> named = FindKeyName(name)) return named;
  return CodeKey(Lower(name));
}

std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view script,
                                                       std::string* error) {
  std::vector<ScriptedKey> keys;
  auto fail = [&](std::string_view item, const std::string& why) {
    if (error != nullptr) {
      *error = "key script item \"" + Shown(item) + "\": " + why;
    }
    return std::nullopt;
  };
  std::size_t pos = 0;
  while (pos < script.size()) {
    // Runs of separators count as one, so ", " and a trailing comma are fine. A comma cannot be
    // written as a key itself; chr:44 stands for it.
    if (script[pos] == ' ' || script[pos] == ',') {
      ++pos;
      continue;
    }
    const std::size_t end =
        std::min(script.find_first_of(" ,", pos), script.size());
    const std::string_view item = script.substr(pos, end - pos);
    pos = end;
    // Only the first colon splits the item, because the key may hold one too: "5:chr:65" is time
    // "5" and key "chr:65".
    const std::size_t colon = item.find(':');
    if (colon == std::string_view::npos) {
      return fail(item, "expected TIME:KEY");
    }
    const std::string_view time = item.substr(0, colon);
    const std::string_view key_name = item.substr(colon + 1);
    ScriptedKey key;
    key.item = std::string(item);
    std::string_view seconds = time;
    if (const std::size_t plus = time.find('+');
        plus != std::string_view::npos) {
      key.scene = std::string(time.substr(0, plus));
      seconds = time.substr(plus + 1);
      if (!IsSceneName(key.scene)) {
        return fail(item, "unknown scene \"" + Shown(key.scene) + "\" (" +
                              SceneNameList() + ")");
      }
    }
    std::optional<Nanos> at = ParseSeconds(seconds);
    if (!at) {
      return fail(item, "bad time \"" + Shown(time) +
                            "\" (seconds such as 12.5, or SCENE+seconds "
                            "such as letter+3)");
    }
    // With a scene named, this counts from that scene's start, so the times in the list need not
    // be comparable. The keys stay in the order written.
    key.at = *at;
    std::optional<BiosKey> bios_key = ParseKeyName(key_name);
    if (!bios_key) {
      return fail(item, "unknown key \"" + Shown(key_name) + "\"");
    }
    key.key = *bios_key;
    keys.push_back(std::move(key));
  }
  return keys;
}

std::string KeyScriptHelp() {
  constexpr std::size_t kWidth = 71;
  std::string scenes;
  // The names are joined by spaces so that WrapWords can break the line between them.
  for (std::string_view name : kSceneNames) {
    if (!scenes.empty()) scenes += ' ';
    scenes += name;
  }
  return WrapWords(
      "Key scripts: TIME is seconds from the start (12.5) or from the start "
      "of a scene (letter+3). Scenes: " +
          scenes + ". Keys: " + KeyNameList() +
          ", one printable character, chr:N (plain code N), ext:N (scan "
          "code N). Example:",
      kWidth);
}

}  // namespace yule
