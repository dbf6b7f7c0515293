#include "hosts/browser/dom_key_map.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/cp437.h"
#include "utf8/utf8.h"

namespace yule {
namespace {

// Alt-1 .. Alt-9, Alt-0.
constexpr std::uint8_t kAltDigitOne = 120;

struct NamedKey {
  std::string_view name;
  BiosKey bios;
};

constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {"Escape", {27, 0}},
    {"Enter", {13, 0}},
    {"Backspace", {8, 0}},
    {"Tab", {9, 0}},
    {"ArrowUp", {0, ScanCode::kUp}},
    {"ArrowDown", {0, ScanCode::kDown}},
    {"ArrowLeft", {0, ScanCode::kLeft}},
    {"ArrowRight", {0, ScanCode::kRight}},
    {"Home", {0, ScanCode::kHome}},
    {"End", {0, ScanCode::kEnd}},
    {"PageUp", {0, ScanCode::kPgUp}},
    {"PageDown", {0, ScanCode::kPgDn}},
    {"Insert", {0, ScanCode::kInsert}},
    {"Delete", {0, ScanCode::kDelete}},
    {"F1", {0, ScanCode::kF1}},
    {"F2", {0, ScanCode::kF1 + 1}},
    {"F3", {0, ScanCode::kF1 + 2}},
    {"F4", {0, ScanCode::kF1 + 3}},
    {"F5", {0, ScanCode::kF1 + 4}},
    {"F6", {0, ScanCode::kF1 + 5}},
    {"F7", {0, ScanCode::kF1 + 6}},
    {"F8", {0, ScanCode::kF1 + 7}},
    {"F9", {0, ScanCode::kF1 + 8}},
    {"F10", {0, ScanCode::kF10}},
    // Old names some browsers still give.
    {"Esc", {27, 0}},
    {"Up", {0, ScanCode::kUp}},
    {"Down", {0, ScanCode::kDown}},
    {"Del", {0, ScanCode::kDelete}},
}};

std::optional<BiosKey> Named(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.name == name) return named.bios;
  }
  return std::nullopt;
}

// The one code point of a key that types a single character, if it does.
std::optional<std::uint32_t> SingleCodePoint(std::string_view text) {
  const Utf8Sequence character = DecodeUtf8(text);
  if (!character.valid || character.length != text.size()) return std::nullopt;
  return character.code_point;
}

// The letter a key stands for: its character on the user's layout, or, on a
// layout without Latin letters, the letter of its position ("KeyQ").
char KeyLetter(const DomKey& key) {
  if (key.key.size() == 1) {
    char c = key.key[0];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return c;
  }
  if (key.code.size() == 4 && key.code.substr(0, 3) == "Key") {
    const char c = key.code[3];
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  }
  return 0;
}

std::optional<BiosKey> AltKey(const DomKey& key) {
  if (const char letter = KeyLetter(key)) {
    return BiosKey::Extended(ScanCode::Letter(letter));
  }
  if (key.code.size() == 6 && key.code.substr(0, 5) == "Digit") {
    const char digit = key.code[5];
    if (digit >= '1' && digit <= '9') {
      return BiosKey::Extended(
          static_cast<std::uint8_t>(kAltDigitOne + (digit - '1')));
    }
    if (digit == '0') {
      return BiosKey::Extended(static_cast<std::uint8_t>(kAltDigitOne + 9));
    }
  }
  return std::nullopt;
}

std::optional<BiosKey> TypedKey(std::string_view text) {
  const std::optional<std::uint32_t> cp = SingleCodePoint(text);
  if (!cp) return std::nullopt;
  if (std::optional<std::uint8_t> code = Cp437FromCodePoint(*cp)) {
    return BiosKey::Plain(*code);
  }
  return std::nullopt;
}

}  // namespace

std::optional<BiosKey> MapDomKey(const DomKey& key) {
  const bool alt = key.alt && !key.alt_graph;
  const bool ctrl = key.ctrl && !key.alt_graph;
  if (alt && key.key == "Enter") return std::nullopt;
  if (std::optional<BiosKey> named = Named(key.key)) return named;
  if (alt) return AltKey(key);
  if (ctrl) {
    if (const char letter = KeyLetter(key)) {
      return BiosKey::Plain(static_cast<std::uint8_t>(letter - 'a' + 1));
    }
    return std::nullopt;
  }
  return TypedKey(key.key);
}

}  // namespace yule
