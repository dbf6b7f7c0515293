#include "convert/stb_decoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "convert/convert_error.h"
#include "convert/jpeg_tables.h"
#include "convert/png_chunks.h"

// The decoder is compiled here rather than taken from the shared library:
// its pictures come zeroed, so no decoder path can leave uninitialised bytes
// in one, and a failed allocation throws instead of passing for a damaged
// file (some paths fail without saying why); the converter then ends, so
// what the decoder held is left to the exit. What it grows (compressed data
// gathered, data inflated) it writes before it reads, and is not zeroed:
// a header may ask for far more than the file holds.
namespace yule::convert::stb_memory {

void* Allocate(std::size_t size) {
  void* block = std::calloc(std::max<std::size_t>(size, 1), 1);
  if (!block) throw std::bad_alloc();
  return block;
}

void* Reallocate(void* block, std::size_t size) {
  void* grown = std::realloc(block, std::max<std::size_t>(size, 1));
  if (!grown) throw std::bad_alloc();
  return grown;
}

}  // namespace yule::convert::stb_memory

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_MALLOC(size) yule::convert::stb_memory::Allocate(size)
#define STBI_REALLOC(block, size) \
  yule::convert::stb_memory::Reallocate(block, size)
#define STBI_FREE(block) std::free(block)
#include <stb_image.h>

namespace yule::convert {
namespace {

// Feeds the decoder the file and notes whether it asked for more than the
// file holds: stb_image reads zeros past the end of a file, which would
// pass a truncated picture for a whole one.
class Feed {
 public:
  explicit Feed(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ran_out() const { return ran_out_; }

  // The decoder refills its own buffer with whatever is left (a short read
  // is no fault there) and reads runs of samples straight into the
  // picture, where every byte asked for must come.
  static int Read(void* user, char* data, int size) {
    Feed& feed = *static_cast<Feed*>(user);
    if (!feed.buffer_) feed.buffer_ = data;
    const std::size_t left = feed.bytes_.size() - feed.at_;
    const std::size_t n = std::min(left, static_cast<std::size_t>(size));
    std::memcpy(data, feed.bytes_.data() + feed.at_, n);
    feed.at_ += n;
    if (n == 0 || (data != feed.buffer_ && n < static_cast<std::size_t>(size)))
      feed.ran_out_ = true;
    return static_cast<int>(n);
  }
  static void Skip(void* user, int n) {
    Feed& feed = *static_cast<Feed*>(user);
    const std::size_t left = feed.bytes_.size() - feed.at_;
    if (n > 0 && static_cast<std::size_t>(n) > left) feed.ran_out_ = true;
    feed.at_ += n > 0 ? std::min(left, static_cast<std::size_t>(n)) : 0;
  }
  static int AtEnd(void* user) {
    const Feed& feed = *static_cast<Feed*>(user);
    return feed.at_ == feed.bytes_.size();
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  const char* buffer_ = nullptr;
  bool ran_out_ = false;
};

constexpr stbi_io_callbacks kFeedCallbacks = {&Feed::Read, &Feed::Skip,
                                              &Feed::AtEnd};

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

RgbImage DecodeWithStb(std::span<const std::uint8_t> bytes,
                       const std::string& name, long long max_pixels) {
  int width = 0;
  int height = 0;
  int channels = 0;
  if (!PngChunksFit(bytes)) throw ConvertError(kExitDataErr, Truncated(name));
  if (!HuffmanTablesFit(bytes))
    throw ConvertError(kExitDataErr, name + " is damaged (bad Huffman table)");
  Feed probe(bytes);
  if (!stbi_info_from_callbacks(&kFeedCallbacks, &probe, &width, &height,
                                &channels)) {
    throw ConvertError(kExitDataErr, NotAPicture(name));
  }
  CheckPixelCount(width, height, name, max_pixels);
  Feed feed(bytes);
  std::unique_ptr<stbi_uc, StbFree> rgba(stbi_load_from_callbacks(
      &kFeedCallbacks, &feed, &width, &height, &channels, 4));
  if (feed.ran_out()) throw ConvertError(kExitDataErr, Truncated(name));
  if (!rgba) {
    throw ConvertError(kExitDataErr,
                       name + " is damaged (" + stbi_failure_reason() + ")");
  }
  return OverBlack(rgba.get(), width, height, std::size_t{4} * width);
}

}  // namespace yule::convert
