#include "hosts/render/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>

namespace yule {
namespace {

struct NamedKey {
  std::string_view name;
  BiosKey key;
};

constexpr std::array<NamedKey, 11> kNamedKeys = {{
    {"esc", BiosKey{KeyCode::kEsc, 0}},
    {"enter", BiosKey{KeyCode::kEnter, 0}},
    {"space", BiosKey{KeyCode::kSpace, 0}},
    {"up", BiosKey{0, ScanCode::kUp}},
    {"down", BiosKey{0, ScanCode::kDown}},
    {"left", BiosKey{0, ScanCode::kLeft}},
    {"right", BiosKey{0, ScanCode::kRight}},
    {"pgup", BiosKey{0, ScanCode::kPgUp}},
    {"pgdn", BiosKey{0, ScanCode::kPgDn}},
    {"home", BiosKey{0, ScanCode::kHome}},
    {"end", BiosKey{0, ScanCode::kEnd}},
}};

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// A letter key with a modifier: "alt-x" gives 'x'.
std::optional<char> LetterAfter(std::string_view lower,
                                std::string_view prefix) {
  if (lower.size() != prefix.size() + 1 || !lower.starts_with(prefix)) {
    return std::nullopt;
  }
  const char letter = lower.back();
  if (letter < 'a' || letter > 'z') return std::nullopt;
  return letter;
}

std::optional<BiosKey> CodeKey(std::string_view lower) {
  const bool plain = lower.starts_with("chr:");
  if (!plain && !lower.starts_with("ext:")) return std::nullopt;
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
  for (; used < text.size() && shown.size() < kShownLength; ++used) {
    const auto byte = static_cast<unsigned char>(text[used]);
    if (byte >= 32 && byte < 127) {
      shown += static_cast<char>(byte);
    } else {
      constexpr char kHex[] = "0123456789abcdef";
      shown += {'\\', 'x', kHex[byte >> 4], kHex[byte & 15]};
    }
  }
  if (used < text.size()) {
    shown += "... (" + std::to_string(text.size()) + " bytes)";
  }
  return shown;
}

}  // namespace

std::optional<Nanos> ParseSeconds(std::string_view text) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view fraction =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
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
  for (char c : fraction) {
    unit /= 10;
    nanos += (c - '0') * unit;
  }
  return nanos;
}

std::optional<BiosKey> ParseKeyName(std::string_view name) {
  if (name.size() == 1) {
    const auto c = static_cast<unsigned char>(name[0]);
    if (c > KeyCode::kSpace && c < 127) return BiosKey::Plain(c);
    return std::nullopt;
  }
  const std::string lower = Lower(name);
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == lower) return named.key;
  }
  if (lower.size() >= 2 && lower[0] == 'f') {
    std::optional<int> n = ParseNumber(std::string_view(lower).substr(1));
    if (n && *n >= 1 && *n <= 10 && lower[1] != '0') {
      return BiosKey::Extended(
          static_cast<std::uint8_t>(ScanCode::kF1 + *n - 1));
    }
  }
  if (std::optional<char> letter = LetterAfter(lower, "alt-")) {
    return BiosKey::Extended(ScanCode::Letter(*letter));
  }
  if (std::optional<char> letter = LetterAfter(lower, "ctrl-")) {
    return BiosKey::Plain(KeyCode::Ctrl(*letter));
  }
  return CodeKey(lower);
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
    if (script[pos] == ' ' || script[pos] == ',') {
      ++pos;
      continue;
    }
    const std::size_t end =
        std::min(script.find_first_of(" ,", pos), script.size());
    const std::string_view item = script.substr(pos, end - pos);
    pos = end;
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

}  // namespace yule
