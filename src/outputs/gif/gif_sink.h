#ifndef YULE_OUTPUTS_GIF_GIF_SINK_H_
#define YULE_OUTPUTS_GIF_GIF_SINK_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "frame/frame_image.h"
#include "outputs/frame_sink.h"
#include "outputs/gif/gif_writer.h"

namespace yule {

// An animated GIF at `size`, played once or looped. Every snapshot that looks
// different becomes a frame holding only the rectangle that changed, with
// the pixels inside it that kept their colour left transparent; frames whose
// colours all stand in the global table (the first frame's palette) carry no
// table of their own. A frame's delay runs until the next change, in
// centiseconds on a timeline that starts at `origin`, so rounding never adds
// up. Snapshots closer than 2 cs merge into one showing the later picture,
// because browsers slow shorter delays down to 10 cs.
class GifSink : public FrameSink {
 public:
  struct Options {
    Nanos origin = 0;
    OutputSize size{};
    bool loop = false;
  };

  GifSink(const std::filesystem::path& path, Options options);
  GifSink(const std::filesystem::path& path, Nanos origin)
      : GifSink(path, Options{origin}) {}
  GifSink(const GifSink&) = delete;
  GifSink& operator=(const GifSink&) = delete;

  void Write(const Frame& frame) override;
  // The text screen as one whole image, after the last picture, with the
  // hold as its delay.
  void WriteText(const TextFrame& text, Nanos hold) override;
  void Finish(Nanos end) override;
  std::int64_t frames_written() const override { return frames_; }

 private:
  // How an image's pixels become codes: its table, each screen index's
  // entry, and the entry that leaves a pixel as it is.
  struct Choice {
    RgbPalette table{};
    int entries = 0;
    std::array<std::uint8_t, 256> map{};
    std::optional<int> clear;
  };
  // The screen indices of the painted pixels, and of all pixels, of rect_.
  struct Usage {
    std::array<bool, 256> painted{};
    std::array<bool, 256> all{};
  };

  std::int64_t Centis(Nanos time) const;
  // Where the frame differs from pending_: by index under the same DAC, by
  // colour under another.
  PixelRect ChangeFromPending(const Frame& frame) const;
  void Emit(std::int64_t delay);
  // Marks the pixels of `rect_` that the GIF must paint; how many they are.
  std::size_t MarkPainted(Usage& usage);
  static Choice MakeChoice(const Usage& usage, const RgbPalette& colours,
                           bool some_clear);
  GifImage Rasterize(std::int64_t delay, const Choice& choice) const;
  // `painted` of the rectangle's pixels are painted.
  void PutRect(std::int64_t delay, const Usage& usage, std::size_t painted);
  void PutStill(std::int64_t delay);

  std::filesystem::path path_;
  Options options_;
  GifWriter writer_;
  // The picture waiting for its delay, and the one the GIF shows so far.
  std::unique_ptr<Picture> pending_ = std::make_unique<Picture>();
  std::unique_ptr<Picture> shown_ = std::make_unique<Picture>();
  bool has_pending_ = false;
  bool has_shown_ = false;
  // A frame that looked the same came after pending_ and did not replace it.
  bool look_alike_since_pending_ = false;
  // Where pending_ may differ from shown_.
  PixelRect rect_;
  std::int64_t pending_start_ = 0;
  std::int64_t frames_ = 0;
  // One flag a screen pixel of rect_: painted (else left transparent).
  std::vector<std::uint8_t> painted_;
};

}  // namespace yule

#endif  // YULE_OUTPUTS_GIF_GIF_SINK_H_
