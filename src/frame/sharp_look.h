#ifndef YULE_FRAME_SHARP_LOOK_H_
#define YULE_FRAME_SHARP_LOOK_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "frame/look.h"

namespace yule {

// Square pixels kept sharp at any size: each target pixel shows the source
// pixels its square covers, each by the share of it that it covers (a box
// filter). That is a whole-factor enlargement fitted by area: enlarging,
// only a target pixel across a pixel edge mixes the two sides; shrinking,
// it averages, so that no pixel of a thin stroke is dropped. The taps are
// worked out once per pair of sizes, so that a frame costs a lookup or a
// short mix per target pixel, and only the part of the target that a
// change touches is drawn again.
class SharpLook : public Look {
 public:
  // The shares of 256 that make a whole target pixel.
  static constexpr int kWhole = 256;

  // The source pixels one target pixel covers along an axis: `count` of
  // them from `first`, the share of each in `weights` (kWhole in all).
  struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    // `span` a target pixel, unused ones 0.
    std::vector<std::uint16_t> weights;
    int span = 0;

    const std::uint16_t* WeightsOf(int target) const {
      return weights.data() + static_cast<std::size_t>(target) * span;
    }
    int size() const { return static_cast<int>(first.size()); }
  };

  PixelRect Draw(const IndexedPicture& picture, const PixelColours& colours,
                 const PixelRect& change, const PixelTarget& target) override;

  // Works out the taps for a picture of `source` drawn at `target`, unless
  // they are already.
  void Fit(PictureSize source, PictureSize target);
  const Taps& columns() const { return columns_; }
  const Taps& rows() const { return rows_; }

 private:
  // The target span [begin, end) whose taps read source pixels in [lo, hi).
  static std::pair<int, int> Span(const Taps& taps, int lo, int hi);
  // A source row through the column taps [x0, x1) into `out`.
  void ScaleRow(const std::uint8_t* row, const PixelColours& colours, int x0,
                int x1, std::uint32_t* out) const;
  // Source row `y` scaled, once a Draw: into `out` (a target row, read
  // again by the rows after it that show the same source row) or, when
  // null, into a row of the cache.
  const std::uint32_t* ScaledRow(const std::uint8_t* pixels,
                                 const PixelColours& colours, int y, int x0,
                                 int x1, std::uint32_t* out);

  PictureSize source_;
  PictureSize target_;
  // The columns' whole factor when the target is exactly that many times as
  // wide (no column mixes), else 0.
  int whole_columns_ = 0;
  Taps columns_;
  Taps rows_;
  // Scaled source rows, as many as one target row mixes, each in the slot
  // of its number modulo their count, and where the ones scaled in this
  // Draw are (the cache, or the target).
  std::vector<std::vector<std::uint32_t>> cache_;
  std::vector<int> cached_row_;
  std::vector<const std::uint32_t*> scaled_;
};

}  // namespace yule

#endif  // YULE_FRAME_SHARP_LOOK_H_
