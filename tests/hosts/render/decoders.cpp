#include "hosts/render/decoders.h"

#include <gif_lib.h>
#include <png.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

namespace yule::testing {
namespace {

bool Decode(std::FILE* file, IndexedPicture* picture) {
  png_structp png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  picture->width = static_cast<int>(png_get_image_width(png, info));
  picture->height = static_cast<int>(png_get_image_height(png, info));
  picture->bit_depth = png_get_bit_depth(png, info);
  picture->colour_type = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i) {
      picture->palette.push_back(colours[i].red);
      picture->palette.push_back(colours[i].green);
      picture->palette.push_back(colours[i].blue);
    }
  }
  const png_size_t row_bytes = png_get_rowbytes(png, info);
  picture->pixels.resize(row_bytes * picture->height);
  for (int y = 0; y < picture->height; ++y) {
    png_read_row(png, picture->pixels.data() + y * row_bytes, nullptr);
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

std::optional<IndexedPicture> ReadIndexedPng(
    const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::nullopt;
  IndexedPicture picture;
  const bool ok = Decode(file, &picture);
  std::fclose(file);
  if (!ok) return std::nullopt;
  return picture;
}

std::optional<RgbPng> ReadRgbPng(const std::filesystem::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGB;
  RgbPng picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) ==
      0) {
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

std::optional<GifSummary> ReadGif(const std::filesystem::path& path,
                                  const GifCanvasVisitor& visit) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return std::nullopt;
  if (DGifSlurp(gif) != GIF_OK) {
    DGifCloseFile(gif, &error);
    return std::nullopt;
  }
  GifSummary summary;
  summary.width = gif->SWidth;
  summary.height = gif->SHeight;
  auto scan = [&](int count, const ExtensionBlock* blocks) {
    for (int i = 0; i < count; ++i) {
      if (blocks[i].Function == APPLICATION_EXT_FUNC_CODE &&
          blocks[i].ByteCount >= 11 &&
          std::string(reinterpret_cast<const char*>(blocks[i].Bytes), 11) ==
              "NETSCAPE2.0") {
        summary.loop_extension = true;
      }
    }
  };
  scan(gif->ExtensionBlockCount, gif->ExtensionBlocks);
  std::vector<std::uint8_t> canvas(
      static_cast<std::size_t>(gif->SWidth) * gif->SHeight * 3, 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& saved = gif->SavedImages[i];
    scan(saved.ExtensionBlockCount, saved.ExtensionBlocks);
    GifImage image;
    image.left = saved.ImageDesc.Left;
    image.top = saved.ImageDesc.Top;
    image.width = saved.ImageDesc.Width;
    image.height = saved.ImageDesc.Height;
    GraphicsControlBlock control{};
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    if (DGifSavedExtensionToGCB(gif, i, &control) == GIF_OK) {
      image.delay = control.DelayTime;
      image.disposal = control.DisposalMode;
      image.transparent = control.TransparentColor;
    }
    const ColorMapObject* map = saved.ImageDesc.ColorMap;
    image.local_palette = map != nullptr;
    if (map == nullptr) map = gif->SColorMap;
    for (int y = 0; y < image.height && map != nullptr; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const int cx = image.left + x;
        const int cy = image.top + y;
        if (cx >= gif->SWidth || cy >= gif->SHeight) continue;
        const int index = saved.RasterBits[y * image.width + x];
        if (index >= map->ColorCount || index == image.transparent) continue;
        const GifColorType colour = map->Colors[index];
        std::uint8_t* out = &canvas[(cy * gif->SWidth + cx) * 3];
        out[0] = colour.Red;
        out[1] = colour.Green;
        out[2] = colour.Blue;
      }
    }
    summary.images.push_back(image);
    if (visit) visit(image, canvas);
  }
  DGifCloseFile(gif, &error);
  return summary;
}

std::optional<VideoSummary> ReadVideo(const std::filesystem::path& path) {
  AVFormatContext* format = nullptr;
  const std::string url = "file:" + path.string();
  if (avformat_open_input(&format, url.c_str(), nullptr, nullptr) < 0) {
    return std::nullopt;
  }
  std::optional<VideoSummary> summary;
  if (avformat_find_stream_info(format, nullptr) >= 0 &&
      format->nb_streams == 1) {
    const AVStream* stream = format->streams[0];
    summary.emplace();
    summary->container = format->iformat->name;
    summary->codec = avcodec_get_name(stream->codecpar->codec_id);
    const char* pixels = av_get_pix_fmt_name(
        static_cast<AVPixelFormat>(stream->codecpar->format));
    summary->pixel_format = pixels != nullptr ? pixels : "";
    summary->width = stream->codecpar->width;
    summary->height = stream->codecpar->height;
    summary->duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    AVPacket* packet = av_packet_alloc();
    while (av_read_frame(format, packet) >= 0) {
      summary->times.push_back(static_cast<double>(packet->pts) *
                               av_q2d(stream->time_base));
      av_packet_unref(packet);
    }
    av_packet_free(&packet);
    std::sort(summary->times.begin(), summary->times.end());
  }
  avformat_close_input(&format);
  return summary;
}

namespace {

std::uint8_t Level(double value) {
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

std::vector<std::uint8_t> ToRgb(const AVFrame& frame) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(frame.width) * frame.height * 3);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      const double luma =
          1.164 * (frame.data[0][y * frame.linesize[0] + x] - 16);
      const int chroma = y / 2 * frame.linesize[1] + x / 2;
      const double cb = frame.data[1][chroma] - 128;
      const double cr = frame.data[2][chroma] - 128;
      rgb.push_back(Level(luma + 1.596 * cr));
      rgb.push_back(Level(luma - 0.392 * cb - 0.813 * cr));
      rgb.push_back(Level(luma + 2.017 * cb));
    }
  }
  return rgb;
}

struct Decoder {
  ~Decoder() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
  // Takes every picture the decoder has ready; false on an error.
  bool Drain(std::vector<std::vector<std::uint8_t>>& pictures) {
    for (;;) {
      const int received = avcodec_receive_frame(codec, frame);
      if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
      if (received < 0 || frame->format != AV_PIX_FMT_YUV420P) return false;
      pictures.push_back(ToRgb(*frame));
    }
  }
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
};

}  // namespace

std::optional<std::vector<std::vector<std::uint8_t>>> DecodeVideoRgb(
    const std::filesystem::path& path) {
  Decoder decoder;
  const std::string url = "file:" + path.string();
  if (avformat_open_input(&decoder.format, url.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(decoder.format, nullptr) < 0 ||
      decoder.format->nb_streams != 1) {
    return std::nullopt;
  }
  const AVCodecParameters* parameters = decoder.format->streams[0]->codecpar;
  const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
  if (codec == nullptr) return std::nullopt;
  decoder.codec = avcodec_alloc_context3(codec);
  if (avcodec_parameters_to_context(decoder.codec, parameters) < 0 ||
      avcodec_open2(decoder.codec, codec, nullptr) < 0) {
    return std::nullopt;
  }
  std::vector<std::vector<std::uint8_t>> pictures;
  while (av_read_frame(decoder.format, decoder.packet) >= 0) {
    const int sent = avcodec_send_packet(decoder.codec, decoder.packet);
    av_packet_unref(decoder.packet);
    if (sent < 0 || !decoder.Drain(pictures)) return std::nullopt;
  }
  avcodec_send_packet(decoder.codec, nullptr);
  if (!decoder.Drain(pictures)) return std::nullopt;
  return pictures;
}

std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace yule::testing
