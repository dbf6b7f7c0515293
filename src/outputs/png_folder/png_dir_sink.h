#ifndef YULE_OUTPUTS_PNG_FOLDER_PNG_DIR_SINK_H_
#define YULE_OUTPUTS_PNG_FOLDER_PNG_DIR_SINK_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "outputs/frame_sink.h"
#include "process/job_pool.h"

namespace yule {

// A folder of 320x200 indexed PNGs, one per distinct snapshot, named by the
// refresh index (NNNNNN.png), with frames.tsv listing them: refresh, time in
// emulated microseconds, scene, file. The pictures are encoded on helper
// threads, each file the same as one thread would write; frames.tsv is
// written last, once every picture is in place. The text screen the show
// ended on is finale.png beside them (720x400, the text mode's 16 colours),
// not in frames.tsv.
class PngDirSink : public FrameSink {
 public:
  explicit PngDirSink(std::filesystem::path dir);

  void Write(const Frame& frame) override;
  void WriteText(const TextFrame& text, Nanos hold) override;
  void Finish(Nanos end) override;
  std::int64_t frames_written() const override { return frames_; }

  static std::string FileName(std::int64_t refresh);
  static constexpr std::string_view kIndexName = "frames.tsv";
  static constexpr std::string_view kTextName = "finale.png";
  static constexpr std::string_view kIndexHeader =
      "refresh\ttime_us\tscene\tfile";

 private:
  std::filesystem::path dir_;
  std::string index_;
  std::int64_t frames_ = 0;
  // Last, so that its threads end before the members they use.
  JobPool encoders_{JobPool::HelperThreads()};
};

}  // namespace yule

#endif  // YULE_OUTPUTS_PNG_FOLDER_PNG_DIR_SINK_H_
