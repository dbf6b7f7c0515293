#include "convert/webp_decoder.h"

#include <webp/decode.h>
#include <webp/demux.h>

#include <memory>
#include <new>
#include <vector>

#include "convert/convert_error.h"
#include "process/out_of_memory.h"

namespace yule::convert {
namespace {

// What a failed frame decoder asks for at the least; when not even that is
// left, the failure was memory's.
constexpr std::size_t kDecoderProbe = 1 << 20;

// The size its RIFF header gives the file: a file that ends before it is
// cut short, whatever its chunks say.
std::size_t RiffSize(std::span<const std::uint8_t> bytes) {
  return 8 + (std::size_t{bytes[4]} | std::size_t{bytes[5]} << 8 |
              std::size_t{bytes[6]} << 16 | std::size_t{bytes[7]} << 24);
}

[[noreturn]] void Refuse(VP8StatusCode status, const std::string& name) {
  if (status == VP8_STATUS_OUT_OF_MEMORY) throw std::bad_alloc();
  if (status == VP8_STATUS_NOT_ENOUGH_DATA)
    throw ConvertError(kExitDataErr, Truncated(name));
  throw ConvertError(kExitDataErr,
                     name + (status == VP8_STATUS_UNSUPPORTED_FEATURE
                                 ? " is damaged (a WebP feature unknown here)"
                                 : " is damaged (a bad WebP bitstream)"));
}

RgbImage DecodeStill(std::span<const std::uint8_t> bytes,
                     const std::string& name, int width, int height) {
  std::vector<std::uint8_t> rgba(std::size_t{4} * width * height);
  WebPDecoderConfig config;
  if (!WebPInitDecoderConfig(&config)) throw std::logic_error("libwebp ABI");
  config.output.colorspace = MODE_RGBA;
  config.output.is_external_memory = 1;
  config.output.u.RGBA.rgba = rgba.data();
  config.output.u.RGBA.stride = 4 * width;
  config.output.u.RGBA.size = rgba.size();
  const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
  WebPFreeDecBuffer(&config.output);
  if (status != VP8_STATUS_OK) Refuse(status, name);
  return OverBlack(rgba.data(), width, height, 4 * width);
}

struct AnimDecoderFree {
  void operator()(WebPAnimDecoder* decoder) const {
    WebPAnimDecoderDelete(decoder);
  }
};

RgbImage DecodeFirstFrame(std::span<const std::uint8_t> bytes,
                          const std::string& name) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options))
    throw std::logic_error("libwebp ABI");
  options.color_mode = MODE_RGBA;
  const WebPData data{bytes.data(), bytes.size()};
  const std::unique_ptr<WebPAnimDecoder, AnimDecoderFree> decoder(
      WebPAnimDecoderNew(&data, &options));
  WebPAnimInfo info;
  std::uint8_t* frame = nullptr;
  int timestamp = 0;
  if (!decoder || !WebPAnimDecoderGetInfo(decoder.get(), &info) ||
      !WebPAnimDecoderGetNext(decoder.get(), &frame, &timestamp)) {
    // libwebp says no more than that it failed.
    if (CannotAllocate(kDecoderProbe)) throw std::bad_alloc();
    throw ConvertError(kExitDataErr, name + " is damaged (a bad WebP frame)");
  }
  const int width = static_cast<int>(info.canvas_width);
  return OverBlack(frame, width, static_cast<int>(info.canvas_height),
                   4 * width);
}

}  // namespace

RgbImage DecodeWebp(std::span<const std::uint8_t> bytes,
                    const std::string& name, long long max_pixels) {
  if (bytes.size() < 12 || RiffSize(bytes) > bytes.size())
    throw ConvertError(kExitDataErr, Truncated(name));
  WebPBitstreamFeatures features;
  const VP8StatusCode status =
      WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK) Refuse(status, name);
  CheckPixelCount(features.width, features.height, name, max_pixels);
  return features.has_animation
             ? DecodeFirstFrame(bytes, name)
             : DecodeStill(bytes, name, features.width, features.height);
}

}  // namespace yule::convert
