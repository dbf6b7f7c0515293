#ifndef YULE_OUTPUTS_GIF_LZW_ENCODER_H_
#define YULE_OUTPUTS_GIF_LZW_ENCODER_H_

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace yule {

// The variable-length LZW code of a GIF image: a clear code first, a clear
// code whenever the 4096-code table fills up, the end code last, codes
// packed least significant bit first.
class LzwEncoder {
 public:
  // Appends the code of `pixels`, each below 2^`min_bits`, to `out` (before
  // the GIF's sub-blocks). `min_bits` is 2 to 8.
  void Encode(std::span<const std::uint8_t> pixels, int min_bits,
              std::vector<std::uint8_t>& out);

 private:
  // The strings in the table, hashed: prefix code and pixel as the key in
  // the upper 20 bits, the string's code in the lower 12; 0 is a free slot
  // (no string has code 0). A quarter full at most, it stays in the cache.
  static constexpr int kHashBits = 14;

  void Reset();
  void Put(int code, std::vector<std::uint8_t>& out);
  // The table slot of `key`: where it is, or the free one where it goes.
  std::uint32_t Find(std::uint32_t key) const;
  static std::uint32_t Slot(std::uint32_t key) {
    return (key * 2654435761u) >> (32 - kHashBits);
  }

  std::array<std::uint32_t, 1 << kHashBits> table_{};
  int min_bits_ = 8;
  int next_code_ = 0;
  int width_ = 0;
  std::uint64_t bits_ = 0;
  int bit_count_ = 0;
};

}  // namespace yule

#endif  // YULE_OUTPUTS_GIF_LZW_ENCODER_H_
