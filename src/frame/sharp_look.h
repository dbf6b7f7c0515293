#ifndef YULE_FRAME_SHARP_LOOK_H_
#define YULE_FRAME_SHARP_LOOK_H_

#include <cstdint>
#include <utility>
#include <vector>

#include "frame/look.h"

namespace yule {

// Square pixels kept sharp at any size: each pixel first enlarged by the
// largest whole factors that fit (every pixel the same number of texels, at
// most 8), then one linear fit that only blends the two texels on either
// side of a pixel edge. Drawn at the whole factors alone, a renderer's
// linear stretch does the fit. The taps are worked out once per pair of
// sizes, so that a frame costs one lookup or one blend per target pixel,
// and only the part of the target that a change touches is drawn again.
class SharpLook : public Look {
 public:
  static constexpr int kMaxPrescale = 8;

  PictureSize DrawSize(PictureSize source, PictureSize shown) const override;
  PixelRect Draw(const IndexedPicture& picture, const PixelColours& colours,
                 const PixelRect& change, const PixelTarget& target) override;

  // One target position's source: pixel `first`, blended with `first + 1`
  // by weight/256 (0: `first` alone).
  struct Tap {
    std::int16_t first = 0;
    std::uint16_t weight = 0;

    bool operator==(const Tap&) const = default;
  };
  // Works out the taps for a picture of `source` drawn at `target`, unless
  // they are already.
  void Fit(PictureSize source, PictureSize target);
  const std::vector<Tap>& columns() const { return columns_; }
  const std::vector<Tap>& rows() const { return rows_; }

 private:
  // The target span [begin, end) whose taps read source pixels in [lo, hi).
  static std::pair<int, int> Span(const std::vector<Tap>& taps, int lo, int hi);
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
  // wide (no column blends), else 0.
  int whole_columns_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  // Two scaled source rows, the pair a blended target row reads, and where
  // the last two scaled in this Draw are (the cache, or the target).
  std::vector<std::uint32_t> cache_[2];
  int cached_row_[2] = {-1, -1};
  const std::uint32_t* scaled_[2] = {nullptr, nullptr};
};

}  // namespace yule

#endif  // YULE_FRAME_SHARP_LOOK_H_
