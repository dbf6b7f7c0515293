/*
 * Scales indexed pixels to 32-bit colours in two passes, across and then down. The constructor
 * turns the layout into one tap per output column and row. Draw maps the changed source rectangle
 * to output spans through those taps, scales the source rows it needs into a two-row cache, and
 * copies or blends them into the output. The cache is shared by all calls on one object, so two
 * draws on it must not overlap.
 */
#include "hosts/window/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace yule {
namespace {

// The taps of one axis: `source` pixels, each enlarged to `factor` texels,
// sampled linearly at the centres of `size` output pixels (8 fraction bits,
// as a texture unit filters).
std::vector<SharpScaler::Tap> AxisTaps(int source, int factor, int size) {
  const std::int64_t texels = std::int64_t{source} * factor;
  std::vector<SharpScaler::Tap> taps(static_cast<std::size_t>(size));
  for (int o = 0; o < size; ++o) {
    // The centre of output pixel o in 1/256 texels; taking off 128 then measures from texel
    // centres. With source 2, factor 2 and size 3, the positions are 42, 384 and 725, so the
    // middle output alone blends, pixel 0 with 1 at weight 128.
    std::int64_t at = (2 * o + 1) * texels * 256 / (2 * std::int64_t{size});
    at = std::clamp<std::int64_t>(at - 128, 0, (texels - 1) * 256);
    const std::int64_t texel = at >> 8;
    const int first = static_cast<int>(texel / factor);
    const int next = static_cast<int>(std::min(texel + 1, texels - 1) / factor);
    taps[o].first = static_cast<std::int16_t>(first);
    // Two texels of the same pixel need no blend. The last texel has itself as next, so its weight
    // is 0 and first + 1 stays inside the source.
    taps[o].weight = next == first ? 0 : static_cast<std::uint16_t>(at & 255);
  }
  return taps;
}

// Each of the four bytes of `a` and `b` mixed, `weight`/256 of `b`.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b,
                           std::uint32_t weight) {
  const std::uint32_t keep = 256 - weight;
  // Two bytes are mixed per multiplication, each in a 16-bit lane. The weights add up to 256, so a
  // lane reaches at most 255 * 256 and never carries into its neighbour.
  const std::uint32_t low =
      ((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8;
  const std::uint32_t high =
      ((a >> 8 & 0x00FF00FFu) * keep + (b >> 8 & 0x00FF00FFu) * weight);
  return (low & 0x00FF00FFu) | (high & 0xFF00FF00u);
}

}  // namespace

SharpScaler::SharpScaler(const ViewLayout& layout, int source_width,
                         int source_height)
    : source_width_(source_width),
      columns_(AxisTaps(source_width, layout.prescale_x, layout.width)),
      rows_(AxisTaps(source_height, layout.prescale_y, layout.height)) {
  for (std::vector<std::uint32_t>& row : cache_) row.resize(columns_.size());
}

std::pair<int, int> SharpScaler::Span(const std::vector<Tap>& taps, int lo,
                                      int hi) {
  const int size = static_cast<int>(taps.size());
  int begin = 0;
  // A blended tap also reads first + 1: if only pixel 5 changed, outputs mixing 4 and 5 must be
  // drawn again. Stopping at the first match relies on taps being in ascending order.
  while (begin < size &&
         taps[begin].first + (taps[begin].weight != 0 ? 1 : 0) < lo) {
    ++begin;
  }
  int end = begin;
  while (end < size && taps[end].first < hi) ++end;
  return {begin, end};
}

void SharpScaler::ScaleRow(const std::uint8_t* row,
                           const std::uint32_t (&colours)[256], int x0, int x1,
                           std::uint32_t* out) const {
  for (int x = x0; x < x1; ++x) {
    const Tap tap = columns_[x];
    const std::uint32_t colour = colours[row[tap.first]];
    *out++ = tap.weight == 0
                 ? colour
                 : Blend(colour, colours[row[tap.first + 1]], tap.weight);
  }
}

const std::uint32_t* SharpScaler::CachedRow(const std::uint8_t* pixels,
                                            const std::uint32_t (&colours)[256],
                                            int y, int x0, int x1) {
  for (int slot = 0; slot < 2; ++slot) {
    if (cached_row_[slot] == y) return cache_[slot].data();
  }
  // Rows are asked for in order: the lower one is not needed again.
  const int slot = cached_row_[0] < cached_row_[1] ? 0 : 1;
  // The slot holds just columns x0 to x1, stored from index 0, so it is valid for this span alone.
  // After rows 3 and 4, asking for 5 replaces 3 and leaves the pointer to 4 intact.
  cached_row_[slot] = y;
  ScaleRow(pixels + y * source_width_, colours, x0, x1, cache_[slot].data());
  return cache_[slot].data();
}

PixelRect SharpScaler::Draw(const std::uint8_t* pixels,
                            const std::uint32_t (&colours)[256],
                            const PixelRect& source, void* out, int pitch) {
  const auto [x0, x1] = Span(columns_, source.x0, source.x1);
  const auto [y0, y1] = Span(rows_, source.y0, source.y1);
  // Pixels, colours or span may differ from the last call, so no cached row can be kept.
  cached_row_[0] = cached_row_[1] = -1;
  auto* bytes = static_cast<std::uint8_t*>(out);
  const std::size_t count = static_cast<std::size_t>(x1 - x0);
  for (int y = y0; y < y1 && count > 0; ++y) {
    auto* dest = reinterpret_cast<std::uint32_t*>(bytes + y * pitch) + x0;
    const Tap tap = rows_[y];
    const std::uint32_t* a = CachedRow(pixels, colours, tap.first, x0, x1);
    if (tap.weight == 0) {
      std::memcpy(dest, a, count * sizeof(std::uint32_t));
      continue;
    }
    const std::uint32_t* b = CachedRow(pixels, colours, tap.first + 1, x0, x1);
    for (std::size_t i = 0; i < count; ++i) {
      dest[i] = Blend(a[i], b[i], tap.weight);
    }
  }
  return PixelRect{x0, y0, x1, y1};
}

}  // namespace yule
