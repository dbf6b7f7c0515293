/*
 * Turns pixels into GIF LZW code in one pass over a growing string table. Encode() lengthens the
 * current prefix while Find() knows it with the next pixel; otherwise Put() packs the prefix's
 * code and the longer string is stored. Reset() begins each call and follows the clear code sent
 * when codes run out.
 */
#include "outputs/gif/lzw_encoder.h"

namespace yule {
namespace {

// Decoders such as giflib's stop one short of the 12-bit table's end.
constexpr int kLastCode = 4095;
constexpr int kMaxWidth = 12;
constexpr std::uint32_t kCodeMask = 0xFFF;

}  // namespace

void LzwEncoder::Reset() {
  table_.fill(0);
  next_code_ = (1 << min_bits_) + 2;
  width_ = min_bits_ + 1;
}

void LzwEncoder::Put(int code, std::vector<std::uint8_t>& out) {
  bits_ |= static_cast<std::uint64_t>(code) << bit_count_;
  bit_count_ += width_;
  while (bit_count_ >= 8) {
    out.push_back(static_cast<std::uint8_t>(bits_));
    bits_ >>= 8;
    bit_count_ -= 8;
  }
  // The decoder reads wider codes once the table has outgrown this width.
  if (next_code_ >= (1 << width_) && width_ < kMaxWidth) ++width_;
}

std::uint32_t LzwEncoder::Find(std::uint32_t key) const {
  std::uint32_t slot = Slot(key);
  for (std::uint32_t entry;
       (entry = table_[slot]) != 0 && entry >> 12 != key;) {
    slot = (slot + 1) & ((1 << kHashBits) - 1);
  }
  return slot;
}

void LzwEncoder::Encode(std::span<const std::uint8_t> pixels, int min_bits,
                        std::vector<std::uint8_t>& out) {
  const int clear_code = 1 << min_bits;
  min_bits_ = min_bits;
  bits_ = 0;
  bit_count_ = 0;
  Reset();
  Put(clear_code, out);
  if (!pixels.empty()) {
    std::uint32_t prefix = pixels[0];
    for (std::size_t i = 1; i < pixels.size(); ++i) {
      const std::uint32_t key = prefix << 8 | pixels[i];
      const std::uint32_t slot = Find(key);
      if (table_[slot] != 0) {
        prefix = table_[slot] & kCodeMask;
        continue;
      }
      // Sent before the new string is stored, because the decoder learns each string one code
      // later. With 8-bit pixels, once 511 is assigned, one more code takes 9 bits and the next
      // takes 10.
      Put(static_cast<int>(prefix), out);
      prefix = pixels[i];
      if (next_code_ >= kLastCode) {
        // Must go out in the old width, so before Reset().
        Put(clear_code, out);
        Reset();
      } else {
        table_[slot] = key << 12 | static_cast<std::uint32_t>(next_code_++);
      }
    }
    Put(static_cast<int>(prefix), out);
  }
  Put(clear_code + 1, out);
  if (bit_count_ > 0) out.push_back(static_cast<std::uint8_t>(bits_));
}

}  // namespace yule
