#include "frame/sharp_look.h"

#include <algorithm>
#include <cstring>

namespace yule {
namespace {

// The taps of one axis: target pixel `o` of `size` covers the source from
// o * source / size to (o + 1) * source / size, here in units of 1 / size.
// Each source pixel's weight is the covered length up to its end, rounded
// to kWhole parts, less that of the ones before: the weights make kWhole
// exactly.
SharpLook::Taps AxisTaps(int source, int size) {
  SharpLook::Taps taps;
  taps.first.resize(static_cast<std::size_t>(size));
  taps.count.resize(static_cast<std::size_t>(size));
  std::vector<std::vector<std::uint16_t>> shares(
      static_cast<std::size_t>(size));
  const std::int64_t length = source;
  for (int o = 0; o < size; ++o) {
    const std::int64_t lo = o * length;
    const std::int64_t hi = lo + length;
    std::int64_t first = lo / size;
    const std::int64_t last = (hi - 1) / size;
    std::vector<std::uint16_t>& share = shares[o];
    int before = 0;
    for (std::int64_t k = first; k <= last; ++k) {
      const std::int64_t covered = std::min((k + 1) * size, hi) - lo;
      const int upto = static_cast<int>(
          (2 * covered * SharpLook::kWhole + length) / (2 * length));
      share.push_back(static_cast<std::uint16_t>(upto - before));
      before = upto;
    }
    // A sliver that rounds to nothing is not read.
    while (share.back() == 0) share.pop_back();
    const auto used = std::find_if(share.begin(), share.end(),
                                   [](std::uint16_t w) { return w != 0; });
    first += used - share.begin();
    share.erase(share.begin(), used);
    taps.first[o] = static_cast<int>(first);
    taps.count[o] = static_cast<int>(share.size());
    taps.span = std::max(taps.span, taps.count[o]);
  }
  taps.weights.assign(static_cast<std::size_t>(size) * taps.span, 0);
  for (int o = 0; o < size; ++o) {
    std::copy(
        shares[o].begin(), shares[o].end(),
        taps.weights.begin() + static_cast<std::ptrdiff_t>(o) * taps.span);
  }
  return taps;
}

// `count` colours mixed by their weights of kWhole, each of the four bytes
// alone, rounded. Every 16-bit lane holds at most 255 * 256 + 128.
template <typename ColourAt>
inline std::uint32_t Mix(const std::uint16_t* weights, int count,
                         ColourAt colour_at) {
  std::uint32_t low = 0x00800080u;
  std::uint32_t high = 0x00800080u;
  for (int k = 0; k < count; ++k) {
    const std::uint32_t colour = colour_at(k);
    low += (colour & 0x00FF00FFu) * weights[k];
    high += (colour >> 8 & 0x00FF00FFu) * weights[k];
  }
  return (low >> 8 & 0x00FF00FFu) | (high & 0xFF00FF00u);
}

// Two colours by their weights (kWhole in all), as Mix: the usual case,
// a target pixel across one edge.
inline std::uint32_t MixTwo(std::uint32_t a, std::uint32_t b, std::uint32_t wa,
                            std::uint32_t wb) {
  const std::uint32_t low =
      0x00800080u + (a & 0x00FF00FFu) * wa + (b & 0x00FF00FFu) * wb;
  const std::uint32_t high =
      0x00800080u + (a >> 8 & 0x00FF00FFu) * wa + (b >> 8 & 0x00FF00FFu) * wb;
  return (low >> 8 & 0x00FF00FFu) | (high & 0xFF00FF00u);
}

}  // namespace

void SharpLook::Fit(PictureSize source, PictureSize target) {
  if (source == source_ && target == target_) return;
  source_ = source;
  target_ = target;
  columns_ = AxisTaps(source.width, target.width);
  rows_ = AxisTaps(source.height, target.height);
  whole_columns_ =
      target.width % source.width == 0 ? target.width / source.width : 0;
  cache_.assign(static_cast<std::size_t>(rows_.span),
                std::vector<std::uint32_t>(columns_.first.size()));
  cached_row_.assign(cache_.size(), -1);
  scaled_.assign(cache_.size(), nullptr);
}

std::pair<int, int> SharpLook::Span(const Taps& taps, int lo, int hi) {
  const int size = taps.size();
  int begin = 0;
  while (begin < size && taps.first[begin] + taps.count[begin] <= lo) ++begin;
  int end = begin;
  while (end < size && taps.first[end] < hi) ++end;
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
  const int* first = columns_.first.data();
  const int* count = columns_.count.data();
  for (int x = x0; x < x1; ++x) {
    const std::uint8_t* from = row + first[x];
    const std::uint16_t* weights = columns_.WeightsOf(x);
    switch (count[x]) {
      case 1:
        *out++ = colours[*from];
        break;
      case 2:
        *out++ =
            MixTwo(colours[from[0]], colours[from[1]], weights[0], weights[1]);
        break;
      default:
        *out++ =
            Mix(weights, count[x], [&](int k) { return colours[from[k]]; });
    }
  }
}

const std::uint32_t* SharpLook::ScaledRow(const std::uint8_t* pixels,
                                          const PixelColours& colours, int y,
                                          int x0, int x1, std::uint32_t* out) {
  // Rows are asked for in order, at most a span of them at once: the one
  // whose slot this row takes is not needed again.
  const std::size_t slot = static_cast<std::size_t>(y) % cache_.size();
  if (cached_row_[slot] == y) return scaled_[slot];
  cached_row_[slot] = y;
  if (out == nullptr) out = cache_[slot].data();
  ScaleRow(pixels + static_cast<std::ptrdiff_t>(y) * source_.width, colours, x0,
           x1, out);
  scaled_[slot] = out;
  return out;
}

PixelRect SharpLook::Draw(const IndexedPicture& picture,
                          const PixelColours& colours, const PixelRect& change,
                          const PixelTarget& target) {
  if (picture.size.width < 1 || picture.size.height < 1) return {};
  Fit(picture.size, target.size);
  const auto [x0, x1] = Span(columns_, change.x0, change.x1);
  const auto [y0, y1] = Span(rows_, change.y0, change.y1);
  std::fill(cached_row_.begin(), cached_row_.end(), -1);
  auto* bytes = static_cast<std::uint8_t*>(target.pixels);
  const std::size_t count = static_cast<std::size_t>(x1 - x0);
  std::vector<const std::uint32_t*> mixed(cache_.size());
  for (int y = y0; y < y1 && count > 0; ++y) {
    auto* dest =
        reinterpret_cast<std::uint32_t*>(bytes + y * target.pitch) + x0;
    const int first = rows_.first[y];
    const int rows = rows_.count[y];
    if (rows == 1) {
      const std::uint32_t* a =
          ScaledRow(picture.pixels, colours, first, x0, x1, dest);
      if (a != dest) std::memcpy(dest, a, count * sizeof(std::uint32_t));
      continue;
    }
    for (int k = 0; k < rows; ++k) {
      mixed[k] = ScaledRow(picture.pixels, colours, first + k, x0, x1, nullptr);
    }
    const std::uint16_t* weights = rows_.WeightsOf(y);
    if (rows == 2) {
      const std::uint32_t* a = mixed[0];
      const std::uint32_t* b = mixed[1];
      for (std::size_t i = 0; i < count; ++i) {
        dest[i] = MixTwo(a[i], b[i], weights[0], weights[1]);
      }
      continue;
    }
    for (std::size_t i = 0; i < count; ++i) {
      dest[i] = Mix(weights, rows, [&](int k) { return mixed[k][i]; });
    }
  }
  return PixelRect{x0, y0, x1, y1};
}

}  // namespace yule
