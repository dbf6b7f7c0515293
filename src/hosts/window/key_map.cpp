#include "hosts/window/key_map.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "utf8/utf8.h"

namespace yule {
namespace {

// A key with a fixed BIOS code whatever the modifiers, or nothing.
std::optional<BiosKey> NamedKey(SDL_Keycode sym, bool num_lock) {
  switch (sym) {
    case SDLK_ESCAPE:
      return BiosKey::Plain(KeyCode::kEsc);
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return BiosKey::Plain(KeyCode::kEnter);
    case SDLK_BACKSPACE:
      return BiosKey::Plain(KeyCode::kBackspace);
    case SDLK_TAB:
      return BiosKey::Plain(KeyCode::kTab);
    case SDLK_UP:
      return BiosKey::Extended(ScanCode::kUp);
    case SDLK_DOWN:
      return BiosKey::Extended(ScanCode::kDown);
    case SDLK_LEFT:
      return BiosKey::Extended(ScanCode::kLeft);
    case SDLK_RIGHT:
      return BiosKey::Extended(ScanCode::kRight);
    case SDLK_HOME:
      return BiosKey::Extended(ScanCode::kHome);
    case SDLK_END:
      return BiosKey::Extended(ScanCode::kEnd);
    case SDLK_PAGEUP:
      return BiosKey::Extended(ScanCode::kPgUp);
    case SDLK_PAGEDOWN:
      return BiosKey::Extended(ScanCode::kPgDn);
    case SDLK_INSERT:
      return BiosKey::Extended(ScanCode::kInsert);
    case SDLK_DELETE:
      return BiosKey::Extended(ScanCode::kDelete);
    default:
      break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) {
    return BiosKey::Extended(
        static_cast<std::uint8_t>(ScanCode::kF1 + (sym - SDLK_F1)));
  }
  // With Num Lock on the keypad types digits (text input); off, it is the
  // cursor block.
  if (!num_lock) {
    switch (sym) {
      case SDLK_KP_8:
        return BiosKey::Extended(ScanCode::kUp);
      case SDLK_KP_2:
        return BiosKey::Extended(ScanCode::kDown);
      case SDLK_KP_4:
        return BiosKey::Extended(ScanCode::kLeft);
      case SDLK_KP_6:
        return BiosKey::Extended(ScanCode::kRight);
      case SDLK_KP_7:
        return BiosKey::Extended(ScanCode::kHome);
      case SDLK_KP_1:
        return BiosKey::Extended(ScanCode::kEnd);
      case SDLK_KP_9:
        return BiosKey::Extended(ScanCode::kPgUp);
      case SDLK_KP_3:
        return BiosKey::Extended(ScanCode::kPgDn);
      case SDLK_KP_0:
        return BiosKey::Extended(ScanCode::kInsert);
      case SDLK_KP_PERIOD:
        return BiosKey::Extended(ScanCode::kDelete);
      default:
        break;
    }
  }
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

std::optional<std::uint8_t> AltDigitScanCode(SDL_Keycode sym) {
  if (sym >= SDLK_1 && sym <= SDLK_9) {
    return static_cast<std::uint8_t>(ScanCode::kAlt1 + (sym - SDLK_1));
  }
  if (sym == SDLK_0) return static_cast<std::uint8_t>(ScanCode::kAlt1 + 9);
  return std::nullopt;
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

KeyInput KeyMap::Map(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN) return MapKeyDown(event.key.keysym);
  if (event.type == SDL_TEXTINPUT) return MapText(event.text.text);
  return {};
}

KeyInput KeyMap::MapKeyDown(const SDL_Keysym& keysym) {
  KeyInput input;
  if (IsModifier(keysym.sym)) return input;
  const bool alt =
      (keysym.mod & KMOD_ALT) != 0 && (keysym.mod & KMOD_MODE) == 0;
  const bool ctrl = (keysym.mod & KMOD_CTRL) != 0;
  const bool num_lock = (keysym.mod & KMOD_NUM) != 0;
  // Whatever this key types is either its code below or nothing at all.
  swallow_text_ = true;

  if (keysym.sym == SDLK_F12) {
    input.command = KeyInput::Command::kScreenshot;
    return input;
  }
  if (alt && (keysym.sym == SDLK_RETURN || keysym.sym == SDLK_KP_ENTER)) {
    input.command = KeyInput::Command::kToggleFullscreen;
    return input;
  }
  if (std::optional<BiosKey> named = NamedKey(keysym.sym, num_lock)) {
    input.keys.push_back(*named);
    return input;
  }
  if (alt) {
    if (char letter = KeyLetter(keysym)) {
      input.keys.push_back(BiosKey::Extended(ScanCode::Letter(letter)));
    } else if (std::optional<std::uint8_t> scan =
                   AltDigitScanCode(keysym.sym)) {
      input.keys.push_back(BiosKey::Extended(*scan));
    }
    return input;
  }
  if (ctrl) {
    if (char letter = KeyLetter(keysym)) {
      input.keys.push_back(BiosKey::Plain(KeyCode::Ctrl(letter)));
    }
    return input;
  }
  // A plain typing key: its character arrives as text input.
  swallow_text_ = false;
  return input;
}

KeyInput KeyMap::MapText(const char* utf8) {
  KeyInput input;
  if (swallow_text_) {
    swallow_text_ = false;
    return input;
  }
  for (std::uint32_t cp : CodePoints(utf8)) {
    if (std::optional<std::uint8_t> code = Cp437FromCodePoint(cp)) {
      input.keys.push_back(BiosKey::Plain(*code));
    }
  }
  return input;
}

}  // namespace yule
