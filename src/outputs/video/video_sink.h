#ifndef YULE_OUTPUTS_VIDEO_VIDEO_SINK_H_
#define YULE_OUTPUTS_VIDEO_VIDEO_SINK_H_

#include <cstdint>
#include <filesystem>
#include <memory>

#include "frame/frame_image.h"
#include "outputs/frame_sink.h"
#include "outputs/video/av_library.h"

namespace yule {

// A video encoded in this process: H.264 (yuv420p, index up front) in MP4,
// or VP9 in WebM. At the display's own rate only the pictures that changed
// are encoded, each stamped with its refresh instant (a time base of one
// refresh, 359200 / 25175000 s), so the video keeps the display's 70.0863 Hz
// without drift. With `fps`, a constant fps frames a second, each showing
// what the display showed at that instant.
class VideoSink : public FrameSink {
 public:
  enum class Format { kMp4, kWebm };
  struct Options {
    Format format = Format::kMp4;
    OutputSize size{};
    int fps = 0;  // 0: the display's own rate
  };

  VideoSink(const std::filesystem::path& path, Options options);
  VideoSink(const VideoSink&) = delete;
  VideoSink& operator=(const VideoSink&) = delete;
  ~VideoSink() override;

  void Write(const Frame& frame) override;
  // The text screen from the refresh at which it appeared.
  void WriteText(const TextFrame& text, Nanos hold) override;
  void Finish(Nanos end) override;
  std::int64_t frames_written() const override { return frames_; }

 private:
  void OpenEncoder();
  void OpenOutput(const std::filesystem::path& path);
  // Converts the picture into the frame to encode.
  void Convert(const Frame& frame);
  // Encodes the converted picture at `pts`, or flushes with -1.
  void Encode(std::int64_t pts);
  // The constant-rate frames due before `time`, showing the last picture.
  void FillUpTo(Nanos time);
  // Throws for a negative `result`: std::bad_alloc when memory ran out,
  // RenderError saying `what` could not be done otherwise.
  void Check(int result, const char* what) const;
  void Release();

  std::filesystem::path path_;
  Options options_;
  std::unique_ptr<AvLibrary> av_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVStream* stream_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  bool header_written_ = false;
  bool has_picture_ = false;
  std::int64_t first_refresh_ = 0;
  Nanos first_time_ = 0;
  std::int64_t last_pts_ = -1;
  std::int64_t frames_ = 0;
};

}  // namespace yule

#endif  // YULE_OUTPUTS_VIDEO_VIDEO_SINK_H_
