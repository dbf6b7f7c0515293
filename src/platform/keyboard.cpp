#include "platform/keyboard.h"

namespace yule {

std::uint8_t ScanCode::Letter(char letter) {
  // Set-1 scan codes of the letter keys, a to z.
  static constexpr std::uint8_t kLetters[26] = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
  if (letter < 'a' || letter > 'z') return 0;
  return kLetters[letter - 'a'];
}

bool Keyboard::Push(BiosKey key) {
  if (static_cast<int>(keys_.size()) >= kCapacity) return false;
  keys_.push_back(key);
  return true;
}

bool Keyboard::HasCode() const {
  return pending_scan_.has_value() || !keys_.empty() || quitting_;
}

std::uint8_t Keyboard::PopCode() {
  if (pending_scan_) {
    std::uint8_t scan = *pending_scan_;
    pending_scan_.reset();
    return scan;
  }
  if (keys_.empty()) return KeyCode::kEsc;  // only reached while quitting
  BiosKey key = keys_.front();
  keys_.pop_front();
  if (key.code == 0) pending_scan_ = key.scan;
  return key.code;
}

}  // namespace yule
