/*
 * Maps one browser key press to a BIOS key by trying sources in a fixed order: the table of named
 * keys, then Alt combinations, then Ctrl with a letter, then the typed character in code page 437.
 * The first branch that applies decides, so an Alt or Ctrl press without a code gives nothing
 * instead of falling through to plain typing. The helpers keep no state between calls.
 */
#include "hosts/browser/dom_key_map.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/cp437.h"
#include "utf8/utf8.h"

namespace yule {
namespace {

// The DOM's names of the keys with a fixed code whatever the modifiers.
struct NamedKey {
  std::string_view name;
  BiosKey bios;
};

// The count has to match the entries: with a larger one the spare elements would have an empty
// name, which Named would find for an empty key.
constexpr std::array<NamedKey, 28> kNamedKeys = {{
    {"Escape", BiosKey::Plain(KeyCode::kEsc)},
    {"Enter", BiosKey::Plain(KeyCode::kEnter)},
    {"Backspace", BiosKey::Plain(KeyCode::kBackspace)},
    {"Tab", BiosKey::Plain(KeyCode::kTab)},
    {"ArrowUp", BiosKey::Extended(ScanCode::kUp)},
    {"ArrowDown", BiosKey::Extended(ScanCode::kDown)},
    {"ArrowLeft", BiosKey::Extended(ScanCode::kLeft)},
    {"ArrowRight", BiosKey::Extended(ScanCode::kRight)},
    {"Home", BiosKey::Extended(ScanCode::kHome)},
    {"End", BiosKey::Extended(ScanCode::kEnd)},
    {"PageUp", BiosKey::Extended(ScanCode::kPgUp)},
    {"PageDown", BiosKey::Extended(ScanCode::kPgDn)},
    {"Insert", BiosKey::Extended(ScanCode::kInsert)},
    {"Delete", BiosKey::Extended(ScanCode::kDelete)},
    {"F1", BiosKey::Extended(ScanCode::Function(1))},
    {"F2", BiosKey::Extended(ScanCode::Function(2))},
    {"F3", BiosKey::Extended(ScanCode::Function(3))},
    {"F4", BiosKey::Extended(ScanCode::Function(4))},
    {"F5", BiosKey::Extended(ScanCode::Function(5))},
    {"F6", BiosKey::Extended(ScanCode::Function(6))},
    {"F7", BiosKey::Extended(ScanCode::Function(7))},
    {"F8", BiosKey::Extended(ScanCode::Function(8))},
    {"F9", BiosKey::Extended(ScanCode::Function(9))},
    {"F10", BiosKey::Extended(ScanCode::Function(10))},
    // Old names some browsers still give.
    {"Esc", BiosKey::Plain(KeyCode::kEsc)},
    {"Up", BiosKey::Extended(ScanCode::kUp)},
    {"Down", BiosKey::Extended(ScanCode::kDown)},
    {"Del", BiosKey::Extended(ScanCode::kDelete)},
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
  // The character must fill the whole text, or a key name such as "Shift" would be taken for its
  // first letter. A two-byte character passes, as its length equals the text's size.
  if (!character.valid || character.length != text.size()) return std::nullopt;
  return character.code_point;
}

// The letter a key stands for: its character on the user's layout, or, on a
// layout without Latin letters, the letter of its position ("KeyQ").
char KeyLetter(const DomKey& key) {
  // The size counts UTF-8 bytes, so a Cyrillic letter (two bytes) fails here and is placed by its
  // code instead: "й" with "KeyQ" gives 'q'.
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
  // Digits go by position alone, so the layout's character on that key does not matter. A scan
  // code of 0 counts as none.
  if (key.code.size() == 6 && key.code.substr(0, 5) == "Digit") {
    if (const std::uint8_t scan = ScanCode::AltDigit(key.code[5])) {
      return BiosKey::Extended(scan);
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
  // Browsers may report AltGr as Ctrl and Alt together. Dropping both lets the character through:
  // AltGr-Q on a German layout reaches TypedKey as "@".
  const bool alt = key.alt && !key.alt_graph;
  const bool ctrl = key.ctrl && !key.alt_graph;
  // This has to come before the table lookup, which ignores modifiers and would return a plain
  // Enter.
  if (alt && key.key == "Enter") return std::nullopt;
  if (std::optional<BiosKey> named = Named(key.key)) return named;
  if (alt) return AltKey(key);
  if (ctrl) {
    if (const char letter = KeyLetter(key)) {
      return BiosKey::Plain(KeyCode::Ctrl(letter));
    }
    return std::nullopt;
  }
  return TypedKey(key.key);
}

}  // namespace yule
