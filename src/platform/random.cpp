#include "platform/random.h"

namespace yule {

std::uint16_t RandomGenerator::Next(std::uint16_t n) {
  state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
  auto xorshifted =
      static_cast<std::uint32_t>(((state_ >> 18u) ^ state_) >> 27u);
  auto rot = static_cast<std::uint32_t>(state_ >> 59u);
  std::uint32_t bits = (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(bits) * n) >>
                                    32);
}

}  // namespace yule
