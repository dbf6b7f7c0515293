#include "hosts/window/key_map.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "utf8/utf8.h"

namespace yule {
namespace {

struct SdlKey {
  SDL_Keycode sym;
  BiosKey bios;
};

// The keys with a fixed BIOS code whatever the modifiers.
constexpr std::array<SdlKey, 16> kNamedKeys = {{
    {SDLK_ESCAPE, BiosKey::Plain(KeyCode::kEsc)},
    {SDLK_RETURN, BiosKey::Plain(KeyCode::kEnter)},
    {SDLK_RETURN2, BiosKey::Plain(KeyCode::kEnter)},
    {SDLK_KP_ENTER, BiosKey::Plain(KeyCode::kEnter)},
    {SDLK_BACKSPACE, BiosKey::Plain(KeyCode::kBackspace)},
    {SDLK_TAB, BiosKey::Plain(KeyCode::kTab)},
    {SDLK_UP, BiosKey::Extended(ScanCode::kUp)},
    {SDLK_DOWN, BiosKey::Extended(ScanCode::kDown)},
    {SDLK_LEFT, BiosKey::Extended(ScanCode::kLeft)},
    {SDLK_RIGHT, BiosKey::Extended(ScanCode::kRight)},
    {SDLK_HOME, BiosKey::Extended(ScanCode::kHome)},
    {SDLK_END, BiosKey::Extended(ScanCode::kEnd)},
    {SDLK_PAGEUP, BiosKey::Extended(ScanCode::kPgUp)},
    {SDLK_PAGEDOWN, BiosKey::Extended(ScanCode::kPgDn)},
    {SDLK_INSERT, BiosKey::Extended(ScanCode::kInsert)},
    {SDLK_DELETE, BiosKey::Extended(ScanCode::kDelete)},
}};

// The keypad with Num Lock off: the cursor block. On, it types digits
// (text input).
constexpr std::array<SdlKey, 10> kKeypadCursorKeys = {{
    {SDLK_KP_8, BiosKey::Extended(ScanCode::kUp)},
    {SDLK_KP_2, BiosKey::Extended(ScanCode::kDown)},
    {SDLK_KP_4, BiosKey::Extended(ScanCode::kLeft)},
    {SDLK_KP_6, BiosKey::Extended(ScanCode::kRight)},
    {SDLK_KP_7, BiosKey::Extended(ScanCode::kHome)},
    {SDLK_KP_1, BiosKey::Extended(ScanCode::kEnd)},
    {SDLK_KP_9, BiosKey::Extended(ScanCode::kPgUp)},
    {SDLK_KP_3, BiosKey::Extended(ScanCode::kPgDn)},
    {SDLK_KP_0, BiosKey::Extended(ScanCode::kInsert)},
    {SDLK_KP_PERIOD, BiosKey::Extended(ScanCode::kDelete)},
}};

template <std::size_t N>
std::optional<BiosKey> Find(const std::array<SdlKey, N>& keys,
                            SDL_Keycode sym) {
  for (const SdlKey& key : keys) {
    if (key.sym == sym) return key.bios;
  }
  return std::nullopt;
}

// A key with a fixed BIOS code whatever the modifiers, or nothing.
std::optional<BiosKey> NamedKey(SDL_Keycode sym, bool num_lock) {
  if (std::optional<BiosKey> named = Find(kNamedKeys, sym)) return named;
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return BiosKey::Extended(
        ScanCode::Function(static_cast<int>(sym - SDLK_F1) + 1));
  }
  if (!num_lock) return Find(kKeypadCursorKeys, sym);
  return std::nullopt;
}

bool IsModifier(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_MODE:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

// The letter a key stands for: its symbol on the user's layout, or, on a
// layout without Latin letters, the letter of its position.
char KeyLetter(const SDL_Keysym& keysym) {
  if (keysym.sym >= SDLK_a && keysym.sym <= SDLK_z) {
    return static_cast<char>(keysym.sym);
  }
  if (keysym.scancode >= SDL_SCANCODE_A && keysym.scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (keysym.scancode - SDL_SCANCODE_A));
  }
  return 0;
}

// Alt with a digit key: its scan code, or 0 for any other key.
std::uint8_t AltDigit(SDL_Keycode sym) {
  if (sym < SDLK_0 || sym > SDLK_9) return 0;
  return ScanCode::AltDigit(static_cast<char>('0' + (sym - SDLK_0)));
}

// The code points of a UTF-8 string; a sequence that is not UTF-8 is
// skipped.
std::vector<std::uint32_t> CodePoints(std::string_view text) {
  std::vector<std::uint32_t> code_points;
  while (!text.empty()) {
    const Utf8Sequence character = DecodeUtf8(text);
    if (character.valid) code_points.push_back(character.code_point);
    text.remove_prefix(character.length);
  }
  return code_points;
}

}  // namespace

WindowCommand KeyMap::Map(const SDL_Event& event, std::vector<BiosKey>* keys) {
  if (event.type == SDL_KEYDOWN) return MapKeyDown(event.key.keysym, keys);
  if (event.type == SDL_TEXTINPUT) MapText(event.text.text, keys);
  return WindowCommand::kNone;
}

WindowCommand KeyMap::MapKeyDown(const SDL_Keysym& keysym,
                                 std::vector<BiosKey>* keys) {
  if (IsModifier(keysym.sym)) return WindowCommand::kNone;
  const bool alt =
      (keysym.mod & KMOD_ALT) != 0 && (keysym.mod & KMOD_MODE) == 0;
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool num_lock = (keysym.mod & KMOD_NUM) != 0;
  // Whatever this key types is either its code below or nothing at all.
  swallow_text_ = true;

  if (keysym.sym == SDLK_F12) return WindowCommand::kScreenshot;
  if (alt && (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER)) {
    return WindowCommand::kToggleFullscreen;
  }
  if (std::optional<BiosKey> named = NamedKey(keysym.sym, num_lock)) {
    keys->push_back(*named);
  } else if (alt) {
    if (char letter = KeyLetter(keysym)) {
      keys->push_back(BiosKey::Extended(ScanCode::Letter(letter)));
    } else if (const std::uint8_t scan = AltDigit(keysym.sym)) {
      keys->push_back(BiosKey::Extended(scan));
    }
  } else if (ctrl) {
    if (char letter = KeyLetter(keysym)) {
      keys->push_back(BiosKey::Plain(KeyCode::Ctrl(letter)));
    }
  } else {
    // A plain typing key: its character arrives as text input.
    swallow_text_ = false;
  }
  return WindowCommand::kNone;
}

void KeyMap::MapText(const char* utf8, std::vector<BiosKey>* keys) {
  if (swallow_text_) {
    swallow_text_ = false;
    return;
  }
  for (std::uint32_t cp : CodePoints(utf8)) {
    if (std::optional<std::uint8_t> code = Cp437FromCodePoint(cp)) {
      keys->push_back(BiosKey::Plain(*code));
    }
  }
}

}  // namespace yule
