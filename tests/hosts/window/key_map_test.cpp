#include "hosts/window/key_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace yule {
namespace {

SDL_Event KeyDown(SDL_Keycode sym, Uint16 mod = KMOD_NONE,
                  SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym.sym = sym;
  event.key.keysym.mod = mod;
  event.key.keysym.scancode =
      scancode != SDL_SCANCODE_UNKNOWN ? scancode : SDL_GetScancodeFromKey(sym);
  return event;
}

SDL_Event Text(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
  return event;
}

// The codes key reads would give for the keys the event brings, in order: 0
// and the scan code for an extended key.
std::vector<int> Codes(KeyMap& map, const SDL_Event& event) {
  std::vector<BiosKey> keys;
  map.Map(event, &keys);
  std::vector<int> codes;
  for (const BiosKey& key : keys) {
    codes.push_back(key.code);
    if (key.code == 0) codes.push_back(key.scan);
  }
  return codes;
}

// A key press as SDL delivers it: the key event, then (for keys that type)
// the text event.
std::vector<int> Press(KeyMap& map, SDL_Keycode sym, Uint16 mod,
                       const char* text) {
  std::vector<int> codes = Codes(map, KeyDown(sym, mod));
  if (text != nullptr) {
    std::vector<int> more = Codes(map, Text(text));
    codes.insert(codes.end(), more.begin(), more.end());
  }
  return codes;
}

struct KeyCase {
  const char* name;
  SDL_Keycode sym;
  Uint16 mod;
  const char* text;  // what SDL types after the key event, if anything
  std::vector<int> codes;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyMapTableTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMapTableTest, GivesTheBiosCodes) {
  const KeyCase& c = GetParam();
  KeyMap map;
  EXPECT_EQ(Press(map, c.sym, c.mod, c.text), c.codes) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapTableTest,
    ::testing::Values(
        KeyCase{"a", SDLK_a, KMOD_NONE, "a", {'a'}},
        KeyCase{"ShiftA", SDLK_a, KMOD_LSHIFT, "A", {'A'}},
        KeyCase{"Space", SDLK_SPACE, KMOD_NONE, " ", {32}},
        KeyCase{"Digit", SDLK_7, KMOD_NONE, "7", {'7'}},
        KeyCase{"Esc", SDLK_ESCAPE, KMOD_NONE, nullptr, {27}},
        KeyCase{"Enter", SDLK_RETURN, KMOD_NONE, nullptr, {13}},
        KeyCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NONE, nullptr, {13}},
        KeyCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, nullptr, {8}},
        KeyCase{"Tab", SDLK_TAB, KMOD_NONE, "\t", {9}},
        KeyCase{"CtrlA", SDLK_a, KMOD_LCTRL, nullptr, {1}},
        KeyCase{"CtrlQ", SDLK_q, KMOD_RCTRL, nullptr, {17}},
        KeyCase{"CtrlX", SDLK_x, KMOD_LCTRL, nullptr, {24}},
        KeyCase{"CtrlZ", SDLK_z, KMOD_LCTRL, nullptr, {26}},
        KeyCase{"AltQ", SDLK_q, KMOD_LALT, "q", {0, 16}},
        KeyCase{"AltW", SDLK_w, KMOD_LALT, "w", {0, 17}},
        KeyCase{"AltE", SDLK_e, KMOD_LALT, "e", {0, 18}},
        KeyCase{"AltO", SDLK_o, KMOD_LALT, "o", {0, 24}},
        KeyCase{"AltA", SDLK_a, KMOD_LALT, "a", {0, 30}},
        KeyCase{"AltL", SDLK_l, KMOD_LALT, "l", {0, 38}},
        KeyCase{"AltZ", SDLK_z, KMOD_LALT, "z", {0, 44}},
        KeyCase{"AltX", SDLK_x, KMOD_LALT, "x", {0, 45}},
        KeyCase{"RightAltX", SDLK_x, KMOD_RALT, "x", {0, 45}},
        KeyCase{"AltM", SDLK_m, KMOD_LALT, "m", {0, 50}},
        KeyCase{"Alt1", SDLK_1, KMOD_LALT, "1", {0, 120}},
        KeyCase{"Alt0", SDLK_0, KMOD_LALT, "0", {0, 129}},
        KeyCase{"F1", SDLK_F1, KMOD_NONE, nullptr, {0, 59}},
        KeyCase{"F5", SDLK_F5, KMOD_NONE, nullptr, {0, 63}},
        KeyCase{"F10", SDLK_F10, KMOD_NONE, nullptr, {0, 68}},
        KeyCase{"Up", SDLK_UP, KMOD_NONE, nullptr, {0, 72}},
        KeyCase{"Down", SDLK_DOWN, KMOD_NONE, nullptr, {0, 80}},
        KeyCase{"Left", SDLK_LEFT, KMOD_NONE, nullptr, {0, 75}},
        KeyCase{"Right", SDLK_RIGHT, KMOD_NONE, nullptr, {0, 77}},
        KeyCase{"Home", SDLK_HOME, KMOD_NONE, nullptr, {0, 71}},
        KeyCase{"End", SDLK_END, KMOD_NONE, nullptr, {0, 79}},
        KeyCase{"PgUp", SDLK_PAGEUP, KMOD_NONE, nullptr, {0, 73}},
        KeyCase{"PgDn", SDLK_PAGEDOWN, KMOD_NONE, nullptr, {0, 81}},
        KeyCase{
            "KeypadUpWithoutNumLock", SDLK_KP_8, KMOD_NONE, nullptr, {0, 72}},
        KeyCase{"KeypadDigitWithNumLock", SDLK_KP_8, KMOD_NUM, "8", {'8'}},
        KeyCase{
            "LatinLetterThroughCp437", SDLK_e, KMOD_NONE, "\xC3\xA9", {0x82}},
        KeyCase{"NoCp437Character", SDLK_e, KMOD_NONE, "\xE2\x82\xAC", {}},
        // An overlong "a" is not UTF-8: skipped, and the text goes on.
        KeyCase{"OverlongTextIsSkipped", SDLK_z, KMOD_NONE, "\xC1\xA1z", {'z'}},
        KeyCase{"ShiftAlone", SDLK_LSHIFT, KMOD_LSHIFT, nullptr, {}},
        KeyCase{"AltAlone", SDLK_LALT, KMOD_LALT, nullptr, {}},
        KeyCase{"AltEnterIsTheWindows", SDLK_RETURN, KMOD_LALT, nullptr, {}},
        KeyCase{"F12IsTheWindows", SDLK_F12, KMOD_NONE, nullptr, {}}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      return std::string(info.param.name);
    });

TEST(KeyMapTest, WindowCommandsReachNoKeyOfTheShow) {
  KeyMap map;
  std::vector<BiosKey> keys;
  EXPECT_EQ(map.Map(KeyDown(SDLK_RETURN, KMOD_LALT), &keys),
            WindowCommand::kToggleFullscreen);
  EXPECT_EQ(map.Map(KeyDown(SDLK_KP_ENTER, KMOD_RALT), &keys),
            WindowCommand::kToggleFullscreen);
  EXPECT_EQ(map.Map(KeyDown(SDLK_F12), &keys), WindowCommand::kScreenshot);
  EXPECT_TRUE(keys.empty());
  EXPECT_EQ(map.Map(KeyDown(SDLK_RETURN), &keys), WindowCommand::kNone);
}

TEST(KeyMapTest, AltLetterOnANonLatinLayoutUsesTheKeyPosition) {
  KeyMap map;
  // A Cyrillic layout: the key in the X position types U+0447.
  EXPECT_EQ(Codes(map, KeyDown(0x447, KMOD_LALT, SDL_SCANCODE_X)),
            (std::vector<int>{0, 45}));
}

TEST(KeyMapTest, OnlyTheTextRightAfterASwallowedKeyIsDropped) {
  KeyMap map;
  // Alt-X, then its echo, then an ordinary "y" and a text without a key
  // press of its own (an input method): only the echo is dropped.
  EXPECT_EQ(Press(map, SDLK_x, KMOD_LALT, "x"), (std::vector<int>{0, 45}));
  EXPECT_EQ(Press(map, SDLK_y, KMOD_NONE, "y"), (std::vector<int>{'y'}));
  EXPECT_EQ(Codes(map, Text("ab")), (std::vector<int>{'a', 'b'}));
  // A repeated Alt-X gives one key a repeat.
  EXPECT_EQ(Press(map, SDLK_x, KMOD_LALT, "x"), (std::vector<int>{0, 45}));
  EXPECT_EQ(Press(map, SDLK_x, KMOD_LALT, "x"), (std::vector<int>{0, 45}));
}

}  // namespace
}  // namespace yule
