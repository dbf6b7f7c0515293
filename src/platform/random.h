#ifndef YULE_PLATFORM_RANDOM_H_
#define YULE_PLATFORM_RANDOM_H_

#include <cstdint>

namespace yule {

// A small seeded generator (a 64-bit linear congruential state with a
// permuted 32-bit output), uniform over 0 .. n - 1.
class RandomGenerator {
 public:
  void Seed(std::uint64_t seed) { state_ = seed; }
  // A uniform value from 0 to n - 1; 0 when n is 0.
  std::uint16_t Next(std::uint16_t n);

 private:
  std::uint64_t state_ = 0;
};

}  // namespace yule

#endif  // YULE_PLATFORM_RANDOM_H_
