#ifndef YULE_RENDER_GIF_SINK_H_
#define YULE_RENDER_GIF_SINK_H_

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "render/frame_sink.h"
#include "render/scaler.h"

struct GifFileType;

namespace yule {

// An animated GIF at 640x480 that plays once. Every snapshot that looks
// different becomes a frame with its own palette, holding only the rectangle
// that changed; its delay runs until the next change, in centiseconds on a
// timeline that starts at `origin`, so rounding never adds up. Snapshots
// closer than 2 cs merge into one showing the later picture, because
// browsers slow shorter delays down to 10 cs.
class GifSink : public FrameSink {
 public:
  GifSink(const std::filesystem::path& path, Nanos origin);
  GifSink(const GifSink&) = delete;
  GifSink& operator=(const GifSink&) = delete;
  ~GifSink() override;

  void Write(const Frame& frame, std::string_view scene) override;
  void Finish(Nanos end) override;
  std::int64_t frames_written() const override { return frames_; }

 private:
  struct Look {
    Page pixels{};
    PaletteTable dac{};
  };

  std::int64_t Centis(Nanos time) const;
  void Emit(std::int64_t delay);
  void PutImage(const Look& look, int x0, int y0, int x1, int y1,
                std::int64_t delay);
  void Check(int result, const char* what);

  std::filesystem::path path_;
  Nanos origin_;
  GifFileType* gif_ = nullptr;
  // The picture waiting for its delay, and the one the GIF shows so far.
  std::unique_ptr<Look> pending_ = std::make_unique<Look>();
  std::unique_ptr<Look> shown_ = std::make_unique<Look>();
  bool has_pending_ = false;
  bool has_shown_ = false;
  std::int64_t pending_start_ = 0;
  std::int64_t frames_ = 0;
  std::vector<std::uint8_t> line_;
};

}  // namespace yule

#endif  // YULE_RENDER_GIF_SINK_H_
