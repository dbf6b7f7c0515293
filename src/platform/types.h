#ifndef YULE_PLATFORM_TYPES_H_
#define YULE_PLATFORM_TYPES_H_

#include <array>
#include <cstdint>
#include <limits>

namespace yule {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr int kPageSize = kScreenWidth * kScreenHeight;

// One 320x200 picture, one palette index per byte, row after row.
using Page = std::array<std::uint8_t, kPageSize>;

// 256 entries of red, green and blue, 6-bit components, in index order.
using PaletteTable = std::array<std::uint8_t, 768>;

// What the display shows: the page through the DAC.
struct Picture {
  Page pixels{};
  PaletteTable dac{};

  bool operator==(const Picture&) const = default;
};

// The text mode's screen as the card draws it: 80x25 cells of 9x16 pixels,
// one colour index (0..15) per byte, row after row.
inline constexpr int kTextScreenWidth = 720;
inline constexpr int kTextScreenHeight = 400;
using TextPicture =
    std::array<std::uint8_t, kTextScreenWidth * kTextScreenHeight>;

// The text mode's 16 colours, red, green and blue, 6-bit components.
using TextPalette = std::array<std::uint8_t, 48>;

// Emulated time in integer nanoseconds.
using Nanos = std::int64_t;
inline constexpr Nanos kNever = std::numeric_limits<Nanos>::max();
inline constexpr Nanos kMicrosecond = 1000;
inline constexpr Nanos kMillisecond = 1000 * kMicrosecond;
inline constexpr Nanos kSecond = 1000 * kMillisecond;

}  // namespace yule

#endif  // YULE_PLATFORM_TYPES_H_
