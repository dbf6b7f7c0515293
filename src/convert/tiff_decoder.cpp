#include "convert/tiff_decoder.h"

#include <tiffio.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "convert/convert_error.h"
#include "convert/exif_orientation.h"
#include "process/out_of_memory.h"

namespace yule::convert {
namespace {

// What a failed read asks for at the least; when not even that is left,
// the failure was memory's (libtiff says so in words alone).
constexpr std::size_t kDecoderProbe = 1 << 20;

// The file for libtiff, read through calls rather than mapped so that every
// read is checked: one that asks for bytes past the end notes it, as a
// truncated file makes libtiff do. libtiff's own words on a failure are
// kept, the first of them, and none is printed.
class TiffSource {
 public:
  explicit TiffSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool ran_out() const { return ran_out_; }
  const std::string& error() const { return error_; }

  TIFF* Open(TIFFOpenOptions* options) {
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffSource::Error, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &TiffSource::Warning, this);
    return TIFFClientOpenExt("in", "rm", this, &Read, &Write, &Seek, &Close,
                             &Size, &Map, &Unmap, options);
  }

 private:
  static TiffSource& From(thandle_t handle) {
    return *static_cast<TiffSource*>(handle);
  }
  static tmsize_t Read(thandle_t handle, void* data, tmsize_t size) {
    TiffSource& source = From(handle);
    const std::size_t left =
        source.bytes_.size() - std::min(source.at_, source.bytes_.size());
    const std::size_t n = std::min(left, static_cast<std::size_t>(size));
    if (n > 0) std::memcpy(data, source.bytes_.data() + source.at_, n);
    source.at_ += n;
    if (n < static_cast<std::size_t>(size)) source.ran_out_ = true;
    return static_cast<tmsize_t>(n);
  }
  static tmsize_t Write(thandle_t, void*, tmsize_t) { return 0; }
  static toff_t Seek(thandle_t handle, toff_t offset, int whence) {
    TiffSource& source = From(handle);
    const toff_t base = whence == SEEK_CUR   ? source.at_
                        : whence == SEEK_END ? source.bytes_.size()
                                             : 0;
    source.at_ = static_cast<std::size_t>(base + offset);
    return source.at_;
  }
  static int Close(thandle_t) { return 0; }
  static toff_t Size(thandle_t handle) { return From(handle).bytes_.size(); }
  static int Map(thandle_t, void**, toff_t*) { return 0; }
  static void Unmap(thandle_t, void*, toff_t) {}
  static int Error(TIFF*, void* user, const char*, const char* format,
                   va_list args) {
    TiffSource& source = *static_cast<TiffSource*>(user);
    if (source.error_.empty()) {
      char line[256];
      std::vsnprintf(line, sizeof line, format, args);
      source.error_ = line;
    }
    return 1;
  }
  static int Warning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  bool ran_out_ = false;
  std::string error_;
};

struct TiffFree {
  void operator()(TIFF* tiff) const { TIFFClose(tiff); }
  void operator()(TIFFOpenOptions* options) const {
    TIFFOpenOptionsFree(options);
  }
};

struct ReaderEnd {
  TIFFRGBAImage& reader;
  ~ReaderEnd() { TIFFRGBAImageEnd(&reader); }
};

[[noreturn]] void Refuse(const TiffSource& source, const std::string& why,
                         const std::string& name) {
  if (source.ran_out()) throw ConvertError(kExitDataErr, Truncated(name));
  if (CannotAllocate(kDecoderProbe)) throw std::bad_alloc();
  throw ConvertError(kExitDataErr, name + " is damaged (TIFF: " + why + ")");
}

std::unique_ptr<TIFF, TiffFree> OpenTiff(TiffSource& source,
                                         long long max_pixels) {
  const std::unique_ptr<TIFFOpenOptions, TiffFree> options(
      TIFFOpenOptionsAlloc());
  if (!options) throw std::bad_alloc();
  // No one block larger than the largest picture at 16 bits a sample, with
  // alpha: a strip's or a table's size comes from the file.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(),
                                      8 * max_pixels + (1 << 20));
  return std::unique_ptr<TIFF, TiffFree>(source.Open(options.get()));
}

// The raster in the order its rows and columns are stored, each pixel's
// colour laid over black (libtiff premultiplies any alpha).
RgbImage StoredPixels(TIFFRGBAImage& reader, const TiffSource& source,
                      const std::string& name) {
  const int width = static_cast<int>(reader.width);
  const int height = static_cast<int>(reader.height);
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
  reader.req_orientation = reader.orientation;
  if (!TIFFRGBAImageGet(&reader, raster.data(), reader.width, reader.height))
    Refuse(source, source.error(), name);
  RgbImage image{width, height, {}};
  image.rgb.resize(3 * raster.size());
  for (std::size_t i = 0; i < raster.size(); ++i) {
    image.rgb[3 * i] = static_cast<std::uint8_t>(TIFFGetR(raster[i]));
    image.rgb[3 * i + 1] = static_cast<std::uint8_t>(TIFFGetG(raster[i]));
    image.rgb[3 * i + 2] = static_cast<std::uint8_t>(TIFFGetB(raster[i]));
  }
  return image;
}

}  // namespace

RgbImage DecodeTiff(std::span<const std::uint8_t> bytes,
                    const std::string& name, long long max_pixels) {
  TiffSource source(bytes);
  const std::unique_ptr<TIFF, TiffFree> tiff = OpenTiff(source, max_pixels);
  if (!tiff) Refuse(source, source.error(), name);
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
  if (width == 0 || height == 0)
    throw ConvertError(kExitDataErr, name + " is damaged (TIFF: no pixels)");
  CheckPixelCount(static_cast<int>(std::min<std::uint32_t>(width, INT_MAX)),
                  static_cast<int>(std::min<std::uint32_t>(height, INT_MAX)),
                  name, max_pixels);
  char why[1024] = {};
  TIFFRGBAImage reader{};
  if (!TIFFRGBAImageOK(tiff.get(), why) ||
      !TIFFRGBAImageBegin(&reader, tiff.get(), 1, why))
    Refuse(source, why, name);
  const ReaderEnd end{reader};
  return Orient(StoredPixels(reader, source, name), reader.orientation);
}

}  // namespace yule::convert
