#ifndef YULE_TESTS_RENDER_DECODERS_H_
#define YULE_TESTS_RENDER_DECODERS_H_

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace yule::testing {

// A decoded 8-bit indexed PNG.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  int bit_depth = 0;
  int colour_type = 0;
  std::vector<std::uint8_t> pixels;   // one index a pixel, row after row
  std::vector<std::uint8_t> palette;  // red, green, blue per entry
};

// Null when the file is not a readable PNG.
std::optional<IndexedPicture> ReadIndexedPng(const std::filesystem::path& path);

// Any PNG as 8-bit RGB, 3 bytes a pixel, row after row.
struct RgbPng {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// Null when the file is not a readable PNG.
std::optional<RgbPng> ReadRgbPng(const std::filesystem::path& path);

// One image of an animated GIF and where it goes on the canvas.
struct GifImage {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = 0;  // centiseconds
  int disposal = 0;
  int transparent = -1;  // the index that leaves the canvas as it is
  bool local_palette = false;
};

struct GifSummary {
  int width = 0;
  int height = 0;
  bool loop_extension = false;  // a NETSCAPE2.0 block, which makes it repeat
  std::vector<GifImage> images;
};

// Decodes with giflib and composes the images in order; `visit` sees every
// image with the canvas (width x height RGB) as it stands after it. Null when
// the file is not a readable GIF.
using GifCanvasVisitor =
    std::function<void(const GifImage&, std::span<const std::uint8_t>)>;
std::optional<GifSummary> ReadGif(const std::filesystem::path& path,
                                  const GifCanvasVisitor& visit = nullptr);

// A video's one stream as the demuxer sees it.
struct VideoSummary {
  std::string container;  // "mp4", "webm"
  std::string codec;      // "h264", "vp9"
  std::string pixel_format;
  int width = 0;
  int height = 0;
  // Each frame's presentation time in seconds, in order.
  std::vector<double> times;
  double duration = 0;  // seconds
};

// Null when the file is not a readable video.
std::optional<VideoSummary> ReadVideo(const std::filesystem::path& path);

// Every picture of a video's stream in presentation order, decoded and turned
// back into 8-bit RGB (BT.601 studio range, each chroma sample over its 2x2
// block): width * height * 3 bytes each. Null when it cannot be decoded.
std::optional<std::vector<std::vector<std::uint8_t>>> DecodeVideoRgb(
    const std::filesystem::path& path);

// The whole file; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

}  // namespace yule::testing

#endif  // YULE_TESTS_RENDER_DECODERS_H_
