#include "hosts/browser/dom_key_map.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace yule {
namespace {

constexpr int kAlt = 1;
constexpr int kCtrl = 2;
constexpr int kAltGraph = 4;

struct DomKeyCase {
  const char* name;
  const char* key;
  const char* code;
  int modifiers;
  std::vector<int> codes;  // what key reads give: 0 and the scan code, or
                           // the character code; none for no key
};

std::ostream& operator<<(std::ostream& out, const DomKeyCase& c) {
  return out << c.name;
}

std::vector<int> Codes(const DomKeyCase& c) {
  const std::optional<BiosKey> bios =
      MapDomKey({c.key, c.code, (c.modifiers & kAlt) != 0,
                 (c.modifiers & kCtrl) != 0, (c.modifiers & kAltGraph) != 0});
  if (!bios) return {};
  if (bios->code == 0) return {0, bios->scan};
  return {bios->code};
}

class DomKeyMapTest : public testing::TestWithParam<DomKeyCase> {};

TEST_P(DomKeyMapTest, GivesTheWindowsCodes) {
  EXPECT_EQ(Codes(GetParam()), GetParam().codes);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, DomKeyMapTest,
    testing::Values(
        DomKeyCase{"Escape", "Escape", "Escape", 0, {27}},
        DomKeyCase{"Enter", "Enter", "Enter", 0, {13}},
        DomKeyCase{"KeypadEnter", "Enter", "NumpadEnter", 0, {13}},
        DomKeyCase{"Backspace", "Backspace", "Backspace", 0, {8}},
        DomKeyCase{"Tab", "Tab", "Tab", 0, {9}},
        DomKeyCase{"Up", "ArrowUp", "ArrowUp", 0, {0, 72}},
        DomKeyCase{"Down", "ArrowDown", "ArrowDown", 0, {0, 80}},
        DomKeyCase{"Left", "ArrowLeft", "ArrowLeft", 0, {0, 75}},
        DomKeyCase{"Right", "ArrowRight", "ArrowRight", 0, {0, 77}},
        DomKeyCase{"Home", "Home", "Home", 0, {0, 71}},
        DomKeyCase{"End", "End", "End", 0, {0, 79}},
        DomKeyCase{"PgUp", "PageUp", "PageUp", 0, {0, 73}},
        DomKeyCase{"PgDn", "PageDown", "PageDown", 0, {0, 81}},
        DomKeyCase{
            "KeypadPgDnWithoutNumLock", "PageDown", "Numpad3", 0, {0, 81}},
        DomKeyCase{"KeypadDigitWithNumLock", "3", "Numpad3", 0, {'3'}},
        DomKeyCase{"F1", "F1", "F1", 0, {0, 59}},
        DomKeyCase{"F10", "F10", "F10", 0, {0, 68}},
        DomKeyCase{"F11IsNoKey", "F11", "F11", 0, {}},
        DomKeyCase{"Letter", "x", "KeyX", 0, {'x'}},
        DomKeyCase{"ShiftedLetter", "X", "KeyX", 0, {'X'}},
        DomKeyCase{"Space", " ", "Space", 0, {' '}},
        DomKeyCase{"Cp437Letter", "\xC3\xA9", "Digit2", 0, {0x82}},
        DomKeyCase{"NoCp437Character", "\xE2\x82\xAC", "KeyE", 0, {}},
        DomKeyCase{"AstralCharacter", "\xF0\x9F\x8E\x84", "", 0, {}},
        DomKeyCase{"MalformedText", "\xC3", "", 0, {}},
        DomKeyCase{"OverlongText", "\xC1\xA1", "KeyA", 0, {}},
        DomKeyCase{"AltX", "x", "KeyX", kAlt, {0, 45}},
        DomKeyCase{"AltQ", "q", "KeyQ", kAlt, {0, 16}},
        DomKeyCase{"AltLetterByPosition", "\xD1\x87", "KeyX", kAlt, {0, 45}},
        DomKeyCase{"AltLetterOnAzerty", "a", "KeyQ", kAlt, {0, 30}},
        DomKeyCase{"AltDigit", "1", "Digit1", kAlt, {0, 120}},
        DomKeyCase{"AltZero", "0", "Digit0", kAlt, {0, 129}},
        DomKeyCase{"AltEnterIsThePages", "Enter", "Enter", kAlt, {}},
        DomKeyCase{"AltF10", "F10", "F10", kAlt, {0, 68}},
        DomKeyCase{"CtrlQ", "q", "KeyQ", kCtrl, {17}},
        DomKeyCase{"CtrlX", "x", "KeyX", kCtrl, {24}},
        DomKeyCase{"CtrlDigitIsNoKey", "1", "Digit1", kCtrl, {}},
        DomKeyCase{
            "AltGraphTypes", "@", "KeyQ", kAlt | kCtrl | kAltGraph, {'@'}},
        DomKeyCase{"ShiftAlone", "Shift", "ShiftLeft", 0, {}},
        DomKeyCase{"AltAlone", "Alt", "AltLeft", kAlt, {}},
        DomKeyCase{"DeadKey", "Dead", "BracketLeft", 0, {}},
        DomKeyCase{"Unidentified", "Unidentified", "", 0, {}},
        DomKeyCase{"Empty", "", "", 0, {}}),
    [](const testing::TestParamInfo<DomKeyCase>& info) {
      return info.param.name;
    });

}  // namespace
}  // namespace yule
