/*
 * Plays the show once through RenderShow into a sink that keeps only the pictures at the asked
 * moments, then scales them into the tiles of one RGB sheet. The moments must ascend, since the
 * sink walks them with a single index and the last one sets where the render stops. The stills are
 * complete only after Finish, which RenderShow calls when the exit code is 0; another code throws
 * before the sheet is built.
 */
#include "hosts/render/show_poster.h"

#include <algorithm>
#include <sstream>

#include "frame/frame_image.h"
#include "hosts/render/renderer.h"
#include "outputs/frame_sink.h"

namespace yule {
namespace {

constexpr int kColumns = 3;
constexpr int kGap = 8;

// Keeps the picture on the display at each moment (in order): the last
// refresh at or before it.
class MomentSink : public FrameSink {
 public:
  explicit MomentSink(std::span<const Nanos> moments)
      : moments_(moments), stills_(moments.size()) {}

  // A frame later than a moment proves that the picture before it was still up then, so Take runs
  // before shown_ is replaced. For a moment at 100, frames at 90 and 150 keep the one from 90.
  void Write(const Frame& frame) override {
    while (taken_ < moments_.size() && frame.time > moments_[taken_]) Take();
    // The first frame is kept even if unchanged, so that shown_ holds a picture.
    if (frame.changed() || frames_ == 0) {
      shown_ = frame.picture;
      ++frames_;
    }
  }
  // Moments after the last frame get the last picture.
  void Finish(Nanos) override {
    while (taken_ < moments_.size()) Take();
  }
  std::int64_t frames_written() const override { return frames_; }

  const std::vector<Picture>& stills() const { return stills_; }

 private:
  void Take() { stills_[taken_++] = shown_; }

  std::span<const Nanos> moments_;
  std::vector<Picture> stills_;
  std::size_t taken_ = 0;
  Picture shown_;
  std::int64_t frames_ = 0;
};

// The stills in rows of kColumns, each at `tile_size`, black between.
RgbPicture Arrange(const std::vector<Picture>& stills, OutputSize tile_size) {
  const int columns = std::min<int>(kColumns, static_cast<int>(stills.size()));
  // Rounds up: four stills need two rows.
  const int rows = (static_cast<int>(stills.size()) + kColumns - 1) / kColumns;
  const int tile_width = tile_size.width();
  const int tile_height = tile_size.height();
  RgbPicture picture;
  // Six stills at 640x480 make 3 * 640 + 2 * 8 = 1936 by 2 * 480 + 8 = 968.
  picture.width = columns * tile_width + (columns - 1) * kGap;
  picture.height = rows * tile_height + (rows - 1) * kGap;
  picture.rgb.assign(
      static_cast<std::size_t>(picture.width) * picture.height * 3, 0);
  std::vector<std::uint8_t> tile(static_cast<std::size_t>(tile_width) *
                                 tile_height * 3);
  for (std::size_t i = 0; i < stills.size(); ++i) {
    ScaleToRgb(stills[i].pixels, ExpandPalette(stills[i].dac), tile_size, tile);
    const int left = static_cast<int>(i % kColumns) * (tile_width + kGap);
    const int top = static_cast<int>(i / kColumns) * (tile_height + kGap);
    // Copied row by row, as a sheet row is longer than a tile row.
    for (int y = 0; y < tile_height; ++y) {
      std::copy_n(
          tile.begin() + static_cast<std::ptrdiff_t>(y) * tile_width * 3,
          tile_width * 3,
          picture.rgb.begin() +
              (static_cast<std::ptrdiff_t>(top + y) * picture.width + left) *
                  3);
    }
  }
  return picture;
}

}  // namespace

RgbPicture MakeShowPoster(const std::filesystem::path& data_dir,
                          std::span<const Nanos> moments, int scale) {
  // Checked first, because back() below needs a moment.
  if (moments.empty()) throw RenderError{"no moment to show"};
  RenderOptions options;
  options.data_dir = data_dir;
  options.quiet = true;
  // The moments were chosen with the letter paged every 4 s.
  options.page_time = 4 * kSecond;
  options.to = moments.back() + kMillisecond;
  MomentSink sink(moments);
  std::ostringstream out;
  std::ostringstream err;
  const RenderOutcome outcome = RenderShow(options, sink, out, err);
  if (outcome.exit_code != 0) {
    throw RenderError{"the show ended with exit code " +
                      std::to_string(outcome.exit_code) + ": " + err.str()};
  }
  return Arrange(sink.stills(), OutputSize{scale});
}

}  // namespace yule
