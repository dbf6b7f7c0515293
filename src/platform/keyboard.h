#ifndef YULE_PLATFORM_KEYBOARD_H_
#define YULE_PLATFORM_KEYBOARD_H_

#include <cstdint>
#include <deque>
#include <optional>

namespace yule {

// A key as the BIOS stores it: a character code, or 0 with a scan code for a
// key that has no character (cursor keys, function keys, Alt combinations).
struct BiosKey {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;

  static constexpr BiosKey Plain(std::uint8_t code) { return {code, 0}; }
  static constexpr BiosKey Extended(std::uint8_t scan) { return {0, scan}; }
};

// Character codes of the keys the show and its hosts name.
struct KeyCode {
  static constexpr std::uint8_t kBackspace = 8;
  static constexpr std::uint8_t kTab = 9;
  static constexpr std::uint8_t kEnter = 13;
  static constexpr std::uint8_t kEsc = 27;
  static constexpr std::uint8_t kSpace = 32;

  // Ctrl with a letter 'a' to 'z' types 1 to 26.
  static constexpr std::uint8_t Ctrl(char letter) {
    return static_cast<std::uint8_t>(letter - 'a' + 1);
  }
  static constexpr std::uint8_t kCtrlQ = 17;
  static constexpr std::uint8_t kCtrlX = 24;
};

// PC keyboard scan codes of the keys the show knows that have no character.
struct ScanCode {
  // Alt with a letter gives 0 and the letter key's own code (see Letter).
  static constexpr std::uint8_t kAltQ = 16;
  static constexpr std::uint8_t kAltX = 45;
  static constexpr std::uint8_t kF1 = 59;  // F2 to F10 follow, up to 68
  static constexpr std::uint8_t kF10 = 68;
  static constexpr std::uint8_t kHome = 71;
  static constexpr std::uint8_t kUp = 72;
  static constexpr std::uint8_t kPgUp = 73;
  static constexpr std::uint8_t kLeft = 75;
  static constexpr std::uint8_t kRight = 77;
  static constexpr std::uint8_t kEnd = 79;
  static constexpr std::uint8_t kDown = 80;
  static constexpr std::uint8_t kPgDn = 81;
  static constexpr std::uint8_t kInsert = 82;
  static constexpr std::uint8_t kDelete = 83;
  static constexpr std::uint8_t kAlt1 = 120;  // Alt-2 to Alt-9, Alt-0 follow

  // The scan code of function key F`n`, 1 to 10.
  static constexpr std::uint8_t Function(int n) {
    return static_cast<std::uint8_t>(kF1 + n - 1);
  }
  // The scan code of Alt with the digit '1' to '9' or '0'; 0 for anything
  // else.
  static constexpr std::uint8_t AltDigit(char digit) {
    if (digit == '0') return kAlt1 + 9;
    if (digit < '1' || digit > '9') return 0;
    return static_cast<std::uint8_t>(kAlt1 + (digit - '1'));
  }
  // The scan code of the letter key 'a' to 'z' (Alt with a letter gives 0
  // and this); 0 for anything else.
  static std::uint8_t Letter(char letter);
};

// The BIOS keyboard buffer and the read that splits an extended key into two
// codes.
class Keyboard {
 public:
  static constexpr int kCapacity = 15;

  // False when the buffer is full and the key is dropped.
  bool Push(BiosKey key);
  // True while a code can be read without waiting.
  bool HasCode() const;
  // The next code; requires HasCode().
  std::uint8_t PopCode();

  // From now on the keyboard acts as if Esc were held down: every test finds
  // a key and every read gives 27. Window close and signals end the show so.
  void ForceQuit() { quitting_ = true; }
  bool quitting() const { return quitting_; }

 private:
  std::deque<BiosKey> keys_;
  std::optional<std::uint8_t> pending_scan_;
  bool quitting_ = false;
};

}  // namespace yule

#endif  // YULE_PLATFORM_KEYBOARD_H_
