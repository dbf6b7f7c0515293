#ifndef YULE_HOSTS_WINDOW_SHARP_SCALER_H_
#define YULE_HOSTS_WINDOW_SHARP_SCALER_H_

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/window/view_layout.h"
#include "platform/pixel_rect.h"
#include "platform/types.h"

namespace yule {

// Draws a picture (a page, or the text screen of 720x400) straight into a
// picture of the layout's size on the CPU, the
// way the renderer path shows it: each pixel enlarged by the layout's whole
// factors, then a linear fit that only blends the two texels on either side
// of a pixel edge. The taps are worked out once per layout, so that a frame
// costs one lookup or one blend per picture pixel, and only the part of the
// picture that a change touches is drawn again.
class SharpScaler {
 public:
  explicit SharpScaler(const ViewLayout& layout,
                       int source_width = kScreenWidth,
                       int source_height = kScreenHeight);

  int width() const { return static_cast<int>(columns_.size()); }
  int height() const { return static_cast<int>(rows_.size()); }

  // Draws the part of the picture that depends on the page's `source`
  // rectangle into `out` (the picture's top-left pixel, rows `pitch` bytes
  // apart), 32-bit pixels from the colour table. Returns the picture's
  // rectangle that was drawn.
  PixelRect Draw(const Page& pixels, const std::uint32_t (&colours)[256],
                 const PixelRect& source, void* out, int pitch) {
    return Draw(pixels.data(), colours, source, out, pitch);
  }
  // The same for source_width x source_height indices, row after row.
  PixelRect Draw(const std::uint8_t* pixels,
                 const std::uint32_t (&colours)[256], const PixelRect& source,
                 void* out, int pitch);

  // One output position's source: pixel `first`, blended with `first + 1`
  // by weight/256 (0: `first` alone).
  struct Tap {
    std::int16_t first = 0;
    std::uint16_t weight = 0;

    bool operator==(const Tap&) const = default;
  };
  const std::vector<Tap>& columns() const { return columns_; }
  const std::vector<Tap>& rows() const { return rows_; }

 private:
  // The output span [begin, end) whose taps read source pixels in [lo, hi).
  static std::pair<int, int> Span(const std::vector<Tap>& taps, int lo, int hi);
  // Source row `y` through the column taps [x0, x1) into `out`.
  void ScaleRow(const std::uint8_t* row, const std::uint32_t (&colours)[256],
                int x0, int x1, std::uint32_t* out) const;
  const std::uint32_t* CachedRow(const std::uint8_t* pixels,
                                 const std::uint32_t (&colours)[256], int y,
                                 int x0, int x1);

  int source_width_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // Two scaled source rows, the pair a blended output row reads.
  std::vector<std::uint32_t> cache_[2];
  int cached_row_[2] = {-1, -1};
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_SHARP_SCALER_H_
