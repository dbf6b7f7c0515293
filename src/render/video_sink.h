#ifndef YULE_RENDER_VIDEO_SINK_H_
#define YULE_RENDER_VIDEO_SINK_H_

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "render/frame_sink.h"

namespace yule {

// A video through the ffmpeg program: every refresh instant one 640x480 RGB
// frame on ffmpeg's standard input, at a constant 70 frames a second.
class VideoSink : public FrameSink {
 public:
  enum class Format { kMp4, kWebm };

  // Starts `program` (found on PATH) to write `path`.
  VideoSink(const std::filesystem::path& path, Format format,
            const std::string& program = "ffmpeg");
  VideoSink(const VideoSink&) = delete;
  VideoSink& operator=(const VideoSink&) = delete;
  ~VideoSink() override;

  void Write(const Frame& frame, std::string_view scene) override;
  void Finish(Nanos end) override;
  std::int64_t frames_written() const override { return frames_; }

  // The argument vector that writes `path`, the program first.
  static std::vector<std::string> Arguments(const std::string& program,
                                            const std::filesystem::path& path,
                                            Format format);

 private:
  void WriteAll(const std::uint8_t* data, std::size_t size);
  // Closes the pipe and waits for the program; its exit status.
  int Reap();

  std::string program_;
  pid_t pid_ = -1;
  int pipe_ = -1;
  std::vector<std::uint8_t> rgb_;
  std::int64_t frames_ = 0;
};

}  // namespace yule

#endif  // YULE_RENDER_VIDEO_SINK_H_
