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

  static BiosKey Plain(std::uint8_t code) { return {code, 0}; }
  static BiosKey Extended(std::uint8_t scan) { return {0, scan}; }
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

  int buffered() const { return static_cast<int>(keys_.size()); }

 private:
  std::deque<BiosKey> keys_;
  std::optional<std::uint8_t> pending_scan_;
  bool quitting_ = false;
};

}  // namespace yule

#endif  // YULE_PLATFORM_KEYBOARD_H_
