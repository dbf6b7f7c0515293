#include "hosts/render/render_front_end.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/memory_source.h"
#include "platform/platform.h"
#include "support/test_machine.h"

namespace yule {
namespace {

// The scene name and first pixel of every changed frame.
class LabelSink : public FrameSink {
 public:
  void Write(const Frame& frame) override {
    if (!frame.changed()) return;
    frames_.push_back(std::to_string(frame.picture.pixels[0]) + " " +
                      std::string(frame.scene));
  }
  void Finish(Nanos) override {}
  std::int64_t frames_written() const override {
    return static_cast<std::int64_t>(frames_.size());
  }
  const std::vector<std::string>& frames() const { return frames_; }

 private:
  std::vector<std::string> frames_;
};

TEST(RenderFrontEndTest, AFrameIsNamedAfterTheSceneThatDrewIt) {
  RenderOptions options;
  LabelSink sink;
  std::ostringstream err;
  ProgressBar progress(err, false);
  const MemorySource no_files;
  RenderFrontEnd front_end(options, no_files, sink, progress);
  Platform platform(front_end);
  platform.SetGraphicsMode();
  platform.NotifyScene("banner");
  platform.VideoMemory()[0] = 1;
  platform.Delay(20);
  // The banner's last picture is drawn, then the letter begins before the
  // next refresh shows it.
  platform.VideoMemory()[0] = 2;
  platform.NotifyScene("letter");
  platform.Delay(20);
  platform.VideoMemory()[0] = 3;
  platform.Delay(20);
  // Nothing waits when the box begins: what follows is the box's.
  platform.NotifyScene("box");
  platform.VideoMemory()[0] = 4;
  platform.Delay(20);
  EXPECT_EQ(sink.frames(), (std::vector<std::string>{"1 banner", "2 banner",
                                                     "3 letter", "4 box"}));
}

}  // namespace
}  // namespace yule
