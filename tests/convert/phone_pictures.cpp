/*
 * Turns in-memory RGBA pictures into the bytes of WebP, TIFF and HEIC files for tests to decode.
 * WebP stays in memory: the library encodes each still, and the small RIFF helpers wrap those
 * stills into an animation by hand. TIFF and HEIC are written by their libraries to a temporary
 * file, which is closed or fully written before it is read back. The first picture is special: it
 * sets the animation's canvas and is the one that carries the orientation.
 */
#include "convert/phone_pictures.h"

#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "convert/convert_fixture.h"
#include "support/test_machine.h"

namespace yule::testing {
namespace {

// `size` little-endian bytes of `value` (more than four: zeros beyond).
void Append32(Bytes& bytes, std::uint32_t value, int size = 4) {
  for (int i = 0; i < size; ++i)
    bytes.push_back(i < 4 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
}

// Takes the first four characters of the tag. The size field counts the payload without its
// padding, and an odd payload gets one zero byte so that the next chunk starts at an even offset:
// 5 bytes of payload are recorded as 5 but take 6.
void AppendChunk(Bytes& bytes, const char* tag, const Bytes& payload) {
  bytes.insert(bytes.end(), tag, tag + 4);
  Append32(bytes, static_cast<std::uint32_t>(payload.size()));
  bytes.insert(bytes.end(), payload.begin(), payload.end());
  if (payload.size() % 2) bytes.push_back(0);
}

Bytes Riff(const Bytes& chunks) {
  Bytes file = {'R', 'I', 'F', 'F'};
  // The RIFF size leaves out the tag and the size field themselves but counts the four bytes of
  // WEBP, hence the 4.
  Append32(file, static_cast<std::uint32_t>(chunks.size() + 4));
  file.insert(file.end(), {'W', 'E', 'B', 'P'});
  file.insert(file.end(), chunks.begin(), chunks.end());
  return file;
}

bool HasAlpha(const Rgba& picture) {
  // Alpha is the fourth byte of each pixel, so the walk starts at 3 and steps by 4.
  for (std::size_t i = 3; i < picture.pixels.size(); i += 4)
    if (picture.pixels[i] != 255) return true;
  return false;
}

}  // namespace

Bytes LosslessWebp(const Rgba& picture) {
  std::uint8_t* out = nullptr;
  const std::size_t size =
      WebPEncodeLosslessRGBA(picture.pixels.data(), picture.width,
                             picture.height, 4 * picture.width, &out);
  Bytes file(out, out + size);
  // The library allocated the buffer, so it must free it, and only after the bytes are copied out.
  WebPFree(out);
  return file;
}

// Needs at least one frame, and none larger than the first, because each is placed at the corner
// of a canvas of the first one's size.
Bytes AnimatedWebp(const std::vector<Rgba>& frames) {
  Bytes vp8x;
  Append32(vp8x, 0x12);  // alpha and animation
  // Sizes are stored less one in three bytes: a width of 24 becomes 23, 0, 0.
  Append32(vp8x, frames[0].width - 1, 3);
  Append32(vp8x, frames[0].height - 1, 3);
  Bytes anim;
  Append32(anim, 0);
  Append32(anim, 0, 2);
  Bytes chunks;
  AppendChunk(chunks, "VP8X", vp8x);
  AppendChunk(chunks, "ANIM", anim);
  for (const Rgba& frame : frames) {
    Bytes anmf;
    Append32(anmf, 0, 6);  // at the canvas's corner
    Append32(anmf, frame.width - 1, 3);
    Append32(anmf, frame.height - 1, 3);
    Append32(anmf, 100, 3);
    anmf.push_back(0);
    const Bytes still = LosslessWebp(frame);
    // Skips the still's own 12-byte RIFF header, since a frame holds bare chunks.
    anmf.insert(anmf.end(), still.begin() + 12, still.end());  // its VP8L
    AppendChunk(chunks, "ANMF", anmf);
  }
  return Riff(chunks);
}

Bytes Tiff(const std::vector<Rgba>& pages, int orientation) {
  TempDir dir;
  const std::string path = (dir.path() / "out.tif").string();
  TIFF* tiff = TIFFOpen(path.c_str(), "w");
  for (const Rgba& page : pages) {
    // Decided page by page, so one file can mix RGB and RGBA pages.
    const bool alpha = HasAlpha(page);
    const int channels = alpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, page.width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, page.height);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 4);
    if (alpha) {
      // Unassociated alpha says that the colours are not multiplied by it, which is how the
      // pictures hold them.
      const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
      TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extra);
    }
    if (&page == &pages.front())
      TIFFSetField(tiff, TIFFTAG_ORIENTATION, orientation);
    Bytes row(static_cast<std::size_t>(channels) * page.width);
    for (int y = 0; y < page.height; ++y) {
      // Copies three or four bytes from each four-byte pixel, so an opaque page simply drops its
      // alpha.
      for (int x = 0; x < page.width; ++x)
        std::memcpy(&row[channels * x], &page.pixels[4 * (y * page.width + x)],
                    channels);
      TIFFWriteScanline(tiff, row.data(), y, 0);
    }
    // Ends this page and starts an empty directory, which is why the loop sets every tag again.
    TIFFWriteDirectory(tiff);
  }
  TIFFClose(tiff);
  return FileBytes(path);
}

Bytes Heic(const std::vector<Rgba>& pictures, int orientation) {
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
  heif_encoder_set_lossy_quality(encoder, 95);
  heif_encoding_options* options = heif_encoding_options_alloc();
  for (const Rgba& picture : pictures) {
    heif_image* image = nullptr;
    heif_image_create(picture.width, picture.height, heif_colorspace_RGB,
                      heif_chroma_interleaved_RGBA, &image);
    heif_image_add_plane(image, heif_channel_interleaved, picture.width,
                         picture.height, 8);
    int stride = 0;
    std::uint8_t* plane =
        heif_image_get_plane(image, heif_channel_interleaved, &stride);
    // Goes row by row because the library may pad its rows: the stride can be more than 4 * width.
    for (int y = 0; y < picture.height; ++y)
      std::memcpy(plane + y * stride, &picture.pixels[4 * y * picture.width],
                  4 * picture.width);
    // The options are shared by all pictures, so the orientation is set anew each time; 1 means
    // upright.
    options->image_orientation = static_cast<heif_orientation>(
        &picture == &pictures.front() ? orientation : 1);
    heif_image_handle* handle = nullptr;
    heif_context_encode_image(context, image, encoder, options, &handle);
    // Each picture replaces the one before as primary, which leaves the last.
    heif_context_set_primary_image(context, handle);
    heif_image_handle_release(handle);
    heif_image_release(image);
  }
  heif_encoding_options_free(options);
  heif_encoder_release(encoder);
  TempDir dir;
  const std::string path = (dir.path() / "out.heic").string();
  const heif_error error = heif_context_write_to_file(context, path.c_str());
  heif_context_free(context);
  if (error.code != heif_error_Ok) throw std::runtime_error(error.message);
  return FileBytes(path);
}

}  // namespace yule::testing
