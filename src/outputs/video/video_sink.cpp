#include "outputs/video/video_sink.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "frame/text_image.h"
#include "frame/yuv_image.h"
#include "platform/clock.h"
#include "process/out_of_memory.h"

namespace yule {
namespace {

// One refresh: 800 x 449 dots at 25.175 MHz.
constexpr AVRational kRefreshPeriod{359200, 25175000};
constexpr AVRational kRefreshRate{25175000, 359200};

std::string AvError(const AvLibrary& av, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av.av_strerror(code, text, sizeof text);
  return text;
}

// More than an encoder's largest allocation at the largest scale.
constexpr std::size_t kEncoderProbe = 64 << 20;

// The encoders' own libraries fail in other words when their allocations
// do: as "external" (libx264), or, from libvpx, as an invalid argument when
// the encoder starts and as invalid data when it encodes.
bool SaysNothingOfMemory(int result) {
  return result == AVERROR_EXTERNAL || result == AVERROR(EINVAL) ||
         result == AVERROR_INVALIDDATA;
}

// Encoder threads, at most.
constexpr unsigned kMaxThreads = 4;

// Settings that keep the encoders quick and the files small: H.264 at a
// quality that hides the blocks of a 256-colour picture; VP9 in its quick
// mode tuned for drawn pictures, its rows on several threads, at a quality
// that keeps the show under 3.3 MB.
AVDictionary* EncoderSettings(const AvLibrary& av, VideoSink::Format format) {
  AVDictionary* settings = nullptr;
  if (format == VideoSink::Format::kMp4) {
    av.av_dict_set(&settings, "preset", "veryfast", 0);
    av.av_dict_set(&settings, "crf", "18", 0);
  } else {
    av.av_dict_set(&settings, "deadline", "realtime", 0);
    av.av_dict_set(&settings, "cpu-used", "6", 0);
    av.av_dict_set(&settings, "tune-content", "screen", 0);
    av.av_dict_set(&settings, "crf", "34", 0);
    av.av_dict_set(&settings, "b", "0", 0);
    av.av_dict_set(&settings, "row-mt", "1", 0);
    av.av_dict_set(&settings, "tile-columns", "1", 0);
  }
  return settings;
}

}  // namespace

VideoSink::VideoSink(const std::filesystem::path& path, Options options)
    : path_(path), options_(options) {
  av_ = std::make_unique<AvLibrary>();
  // Failures come back as our own messages, not as library chatter.
  av_->av_log_set_level(AV_LOG_QUIET);
  try {
    OpenEncoder();
    OpenOutput(path);
  } catch (...) {
    Release();
    throw;
  }
}

VideoSink::~VideoSink() { Release(); }

void VideoSink::Release() {
  if (!av_) return;
  if (format_ != nullptr && format_->pb != nullptr)
    av_->avio_closep(&format_->pb);
  av_->avformat_free_context(format_);
  format_ = nullptr;
  av_->avcodec_free_context(&codec_);
  av_->av_frame_free(&frame_);
  av_->av_packet_free(&packet_);
}

void VideoSink::OpenEncoder() {
  const bool mp4 = options_.format == Format::kMp4;
  Check(av_->avformat_alloc_output_context2(&format_, nullptr,
                                            mp4 ? "mp4" : "webm", nullptr),
        "set up the container");
  const char* name = mp4 ? "libx264" : "libvpx-vp9";
  const AVCodec* codec = av_->avcodec_find_encoder_by_name(name);
  if (codec == nullptr) {
    throw RenderError{path_.string() + ": this libavcodec has no " +
                      std::string(name) + " encoder"};
  }
  codec_ = av_->avcodec_alloc_context3(codec);
  packet_ = av_->av_packet_alloc();
  frame_ = av_->av_frame_alloc();
  if (codec_ == nullptr || packet_ == nullptr || frame_ == nullptr) {
    throw std::bad_alloc();
  }
  codec_->width = options_.size.width();
  codec_->height = options_.size.height();
  codec_->pix_fmt = AV_PIX_FMT_YUV420P;
  codec_->time_base =
      options_.fps > 0 ? AVRational{1, options_.fps} : kRefreshPeriod;
  codec_->framerate =
      options_.fps > 0 ? AVRational{options_.fps, 1} : kRefreshRate;
  codec_->thread_count = static_cast<int>(
      std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
  codec_->color_range = AVCOL_RANGE_MPEG;
  codec_->colorspace = AVCOL_SPC_SMPTE170M;
  codec_->color_primaries = AVCOL_PRI_SMPTE170M;
  codec_->color_trc = AVCOL_TRC_SMPTE170M;
  if (format_->oformat->flags & AVFMT_GLOBALHEADER) {
    codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  AVDictionary* settings = EncoderSettings(*av_, options_.format);
  const int opened = av_->avcodec_open2(codec_, codec, &settings);
  av_->av_dict_free(&settings);
  Check(opened, "start the encoder");

  frame_->format = codec_->pix_fmt;
  frame_->width = codec_->width;
  frame_->height = codec_->height;
  frame_->color_range = codec_->color_range;
  frame_->colorspace = codec_->colorspace;
  Check(av_->av_frame_get_buffer(frame_, 0), "allocate a frame");
}

void VideoSink::OpenOutput(const std::filesystem::path& path) {
  stream_ = av_->avformat_new_stream(format_, nullptr);
  if (stream_ == nullptr) throw std::bad_alloc();
  stream_->time_base = codec_->time_base;
  Check(av_->avcodec_parameters_from_context(stream_->codecpar, codec_),
        "set up the stream");
  // "file:" keeps any name a plain file name, never a protocol.
  const std::string url = "file:" + path.string();
  Check(av_->avio_open(&format_->pb, url.c_str(), AVIO_FLAG_WRITE), "create");
  // The index goes to the front in a second pass, which reopens the file.
  av_->av_freep(&format_->url);
  format_->url = av_->av_strdup(url.c_str());
  // No random identifiers or dates: a render is the same from run to run.
  format_->flags |= AVFMT_FLAG_BITEXACT;
  AVDictionary* muxer = nullptr;
  if (options_.format == Format::kMp4) {
    av_->av_dict_set(&muxer, "movflags", "+faststart", 0);
  }
  const int written = av_->avformat_write_header(format_, &muxer);
  av_->av_dict_free(&muxer);
  Check(written, "write the header");
}

void VideoSink::Write(const Frame& frame) {
  if (!has_picture_) {
    first_refresh_ = frame.refresh;
    first_time_ = frame.time;
  }
  if (options_.fps > 0) {
    FillUpTo(frame.time);
    if (frame.changed() || !has_picture_) Convert(frame);
    has_picture_ = true;
    return;
  }
  if (!frame.changed() && has_picture_) return;
  Convert(frame);
  has_picture_ = true;
  Encode(frame.refresh - first_refresh_);
}

void VideoSink::WriteText(const TextFrame& text, Nanos) {
  if (!has_picture_) return;
  if (options_.fps > 0) FillUpTo(text.time);
  const TextImage image =
      ScaleTextPicture(text.pixels, text.palette, options_.size);
  RgbPalette palette{};
  std::copy(image.table.begin(), image.table.end(), palette.begin());
  Check(av_->av_frame_make_writable(frame_), "allocate a frame");
  PictureToYuv420(
      image.pixels.data(), image.width, image.height, palette,
      Yuv420Planes{frame_->data[0], frame_->data[1], frame_->data[2],
                   frame_->linesize[0], frame_->linesize[1]});
  if (options_.fps == 0) Encode(text.refresh - first_refresh_);
}

void VideoSink::Finish(Nanos end) {
  if (has_picture_ && options_.fps > 0) {
    FillUpTo(end);
  } else if (has_picture_) {
    // The last picture stays until the end.
    const std::int64_t end_pts =
        MachineTiming::RefreshIndexAt(end) - first_refresh_;
    if (end_pts > last_pts_) Encode(end_pts);
  }
  Encode(-1);
  Check(av_->av_write_trailer(format_), "finish");
  Check(av_->avio_closep(&format_->pb), "write");
}

void VideoSink::FillUpTo(Nanos time) {
  if (!has_picture_) return;
  for (std::int64_t j = last_pts_ + 1;
       first_time_ + j * kSecond / options_.fps < time; ++j) {
    Encode(j);
  }
}

void VideoSink::Convert(const Frame& frame) {
  // The encoder may still hold the last frame's buffer.
  Check(av_->av_frame_make_writable(frame_), "allocate a frame");
  ScaleToYuv420(frame.picture.pixels, ExpandPalette(frame.picture.dac),
                options_.size,
                Yuv420Planes{frame_->data[0], frame_->data[1], frame_->data[2],
                             frame_->linesize[0], frame_->linesize[1]});
}

void VideoSink::Encode(std::int64_t pts) {
  if (pts >= 0) frame_->pts = pts;
  Check(av_->avcodec_send_frame(codec_, pts >= 0 ? frame_ : nullptr), "encode");
  for (;;) {
    const int received = av_->avcodec_receive_packet(codec_, packet_);
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) break;
    Check(received, "encode");
    av_->av_packet_rescale_ts(packet_, codec_->time_base, stream_->time_base);
    packet_->stream_index = stream_->index;
    Check(av_->av_interleaved_write_frame(format_, packet_), "write");
  }
  if (pts < 0) return;
  last_pts_ = pts;
  ++frames_;
}

void VideoSink::Check(int result, const char* what) const {
  if (result >= 0) return;
  if (result == AVERROR(ENOMEM) ||
      (SaysNothingOfMemory(result) && CannotAllocate(kEncoderProbe))) {
    throw std::bad_alloc();
  }
  throw RenderError{path_.string() + ": cannot " + what + ": " +
                    AvError(*av_, result)};
}

}  // namespace yule
