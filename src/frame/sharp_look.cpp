#include "frame/sharp_look.h"

#include <algorithm>
#include <cstring>

namespace yule {
namespace {

// The whole factor of one axis: `size` target pixels from `source`.
int Prescale(int source, int size) {
  return std::clamp(size / std::max(source, 1), 1, SharpLook::kMaxPrescale);
}

// The taps of one axis: `source` pixels, each enlarged to `factor` texels,
// sampled linearly at the centres of `size` target pixels (8 fraction bits,
// as a texture unit filters).
std::vector<SharpLook::Tap> AxisTaps(int source, int size) {
  const int factor = Prescale(source, size);
  const std::int64_t texels = std::int64_t{source} * factor;
  std::vector<SharpLook::Tap> taps(static_cast<std::size_t>(size));
  for (int o = 0; o < size; ++o) {
    std::int64_t at = (2 * o + 1) * texels * 256 / (2 * std::int64_t{size});
    at = std::clamp<std::int64_t>(at - 128, 0, (texels - 1) * 256);
    const std::int64_t texel = at >> 8;
    const int first = static_cast<int>(texel / factor);
    const int next = static_cast<int>(std::min(texel + 1, texels - 1) / factor);
    taps[o].first = static_cast<std::int16_t>(first);
    taps[o].weight = next == first ? 0 : static_cast<std::uint16_t>(at & 255);
  }
  return taps;
}

// Each of the four bytes of `a` and `b` mixed, `weight`/256 of `b`.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b,
                           std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t low =
      ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8;
  const std::uint32_t high =
      ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight);
  return (low & 0x00FF00FFu) | (high & 0xFF00FF00u);
}

}  // namespace

PictureSize SharpLook::DrawSize(PictureSize source, PictureSize shown) const {
  return {source.width * Prescale(source.width, shown.width),
          source.height * Prescale(source.height, shown.height)};
}

void SharpLook::Fit(PictureSize source, PictureSize target) {
  if (source == source_ && target == target_) return;
  source_ = source;
  target_ = target;
  columns_ = AxisTaps(source.width, target.width);
  rows_ = AxisTaps(source.height, target.height);
  const int factor = Prescale(source.width, target.width);
  whole_columns_ = source.width * factor == target.width ? factor : 0;
  for (std::vector<std::uint32_t>& row : cache_) row.resize(columns_.size());
}

std::pair<int, int> SharpLook::Span(const std::vector<Tap>& taps, int lo,
                                    int hi) {
  const int size = static_cast<int>(taps.size());
  int begin = 0;
  while (begin < size &&
         taps[begin].first + (taps[begin].weight != 0 ? 1 : 0) < lo) {
    ++begin;
  }
  int end = begin;
  while (end < size && taps[end].first < hi) ++end;
  return {begin, end};
}

void SharpLook::ScaleRow(const std::uint8_t* row, const PixelColours& colours,
                         int x0, int x1, std::uint32_t* out) const {
  // Read once: the stores below may alias the members, as far as the
  // compiler knows.
  const int factor = whole_columns_;
  if (factor != 0) {
    // Whole blocks: [x0, x1) starts and ends on a pixel's first column.
    const int end = x1 / factor;
    for (int x = x0 / factor; x < end; ++x) {
      out = std::fill_n(out, factor, colours[row[x]]);
    }
    return;
  }
  for (int x = x0; x < x1; ++x) {
    const Tap tap = columns_[x];
    const std::uint32_t colour = colours[row[tap.first]];
    *out++ = tap.weight == 0
                 ? colour
                 : Blend(colour, colours[row[tap.first + 1]], tap.weight);
  }
}

const std::uint32_t* SharpLook::ScaledRow(const std::uint8_t* pixels,
                                          const PixelColours& colours, int y,
                                          int x0, int x1, std::uint32_t* out) {
  for (int slot = 0; slot < 2; ++slot) {
    if (cached_row_[slot] == y) return scaled_[slot];
  }
  // Rows are asked for in order: the lower one is not needed again.
  const int slot = cached_row_[0] < cached_row_[1] ? 0 : 1;
  cached_row_[slot] = y;
  if (out == nullptr) out = cache_[slot].data();
  ScaleRow(pixels + y * source_.width, colours, x0, x1, out);
  scaled_[slot] = out;
  return out;
}

PixelRect SharpLook::Draw(const IndexedPicture& picture,
                          const PixelColours& colours, const PixelRect& change,
                          const PixelTarget& target) {
  Fit(picture.size, target.size);
  const auto [x0, x1] = Span(columns_, change.x0, change.x1);
  const auto [y0, y1] = Span(rows_, change.y0, change.y1);
  cached_row_[0] = cached_row_[1] = -1;
  auto* bytes = static_cast<std::uint8_t*>(target.pixels);
  const std::size_t count = static_cast<std::size_t>(x1 - x0);
  for (int y = y0; y < y1 && count > 0; ++y) {
    auto* dest =
        reinterpret_cast<std::uint32_t*>(bytes + y * target.pitch) + x0;
    const Tap tap = rows_[y];
    if (tap.weight == 0) {
      const std::uint32_t* a =
          ScaledRow(picture.pixels, colours, tap.first, x0, x1, dest);
      if (a != dest) std::memcpy(dest, a, count * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* a =
        ScaledRow(picture.pixels, colours, tap.first, x0, x1, nullptr);
    const std::uint32_t* b =
        ScaledRow(picture.pixels, colours, tap.first + 1, x0, x1, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
      dest[i] = Blend(a[i], b[i], tap.weight);
    }
  }
  return PixelRect{x0, y0, x1, y1};
}

}  // namespace yule
