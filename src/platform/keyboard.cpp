#include "platform/keyboard.h"

namespace yule {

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
  if (keys_.empty()) return 27;  // only reached while quitting
  BiosKey key = keys_.front();
  keys_.pop_front();
  if (key.code == 0) pending_scan_ = key.scan;
  return key.code;
}

}  // namespace yule
