#include "convert/pnm_reader.h"

#include <algorithm>

#include "convert/convert_error.h"

namespace yule::convert {
namespace {

constexpr int kLargestNumber = 1 << 24;

bool IsSpace(std::uint8_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Reads the header's numbers: width, height and maximum value, each after
// white space and comments.
class HeaderReader {
 public:
  explicit HeaderReader(std::span<const std::uint8_t> bytes)
      : bytes_(bytes), at_(2) {}

  // The next number, or -1 when there is none or it is too large.
  int Number() {
    SkipSpaceAndComments();
    int value = -1;
    while (at_ < bytes_.size() && bytes_[at_] >= '0' && bytes_[at_] <= '9') {
      value = std::max(value, 0) * 10 + (bytes_[at_++] - '0');
      if (value > kLargestNumber) return -1;
    }
    return value;
  }
  // The one white-space byte after the maximum value; the samples follow.
  bool EndOfHeader() {
    if (at_ >= bytes_.size() || !IsSpace(bytes_[at_])) return false;
    ++at_;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  void SkipSpaceAndComments() {
    while (at_ < bytes_.size()) {
      if (bytes_[at_] == '#') {
        while (at_ < bytes_.size() && bytes_[at_] != '\n' &&
               bytes_[at_] != '\r')
          ++at_;
      } else if (IsSpace(bytes_[at_])) {
        ++at_;
      } else {
        return;
      }
    }
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_;
};

std::uint8_t Scaled(unsigned sample, unsigned maxval) {
  return static_cast<std::uint8_t>(
      (std::min(sample, maxval) * 255 + maxval / 2) / maxval);
}

}  // namespace

bool IsPnm(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 2 && bytes[0] == 'P' &&
         (bytes[1] == '5' || bytes[1] == '6');
}

RgbImage ReadPnm(std::span<const std::uint8_t> bytes, const std::string& name,
                 long long max_pixels) {
  HeaderReader header(bytes);
  const int width = header.Number();
  const int height = header.Number();
  const int maxval = header.Number();
  if (width <= 0 || height <= 0 || maxval <= 0 || maxval > 65535 ||
      !header.EndOfHeader())
    throw ConvertError(kExitDataErr, name + " is damaged (a bad PNM header)");
  CheckPixelCount(width, height, name, max_pixels);
  const std::size_t channels = bytes[1] == '6' ? 3 : 1;
  const std::size_t sample_bytes = maxval > 255 ? 2 : 1;
  const std::size_t count = static_cast<std::size_t>(width) * height;
  const std::uint8_t* sample = bytes.data() + header.at();
  if (bytes.size() - header.at() < count * channels * sample_bytes)
    throw ConvertError(kExitDataErr, Truncated(name));
  RgbImage image{width, height, {}};
  image.rgb.resize(3 * count);
  for (std::size_t i = 0; i < count; ++i) {
    for (std::size_t c = 0; c < 3; ++c) {
      const std::uint8_t* s =
          sample + (i * channels + (channels == 3 ? c : 0)) * sample_bytes;
      const unsigned value = sample_bytes == 2 ? s[0] << 8 | s[1] : s[0];
      image.rgb[3 * i + c] = Scaled(value, static_cast<unsigned>(maxval));
    }
  }
  return image;
}

}  // namespace yule::convert
