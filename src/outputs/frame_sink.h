#ifndef YULE_OUTPUTS_FRAME_SINK_H_
#define YULE_OUTPUTS_FRAME_SINK_H_

#include <cstdint>
#include <string>

#include "platform/front_end.h"
#include "platform/types.h"

namespace yule {

// A render that cannot go on: the message names the file and the cause.
struct RenderError {
  std::string message;
};

// Where a render's frames go. Failures throw RenderError.
class FrameSink {
 public:
  virtual ~FrameSink() = default;

  // Every refresh instant inside the rendered range, in order. The first one
  // comes changed, over the whole screen.
  virtual void Write(const Frame& frame) = 0;
  // The text screen the show ended on, held for `hold` from its instant:
  // after the last Write, before Finish, whose end is then its instant plus
  // the hold.
  virtual void WriteText(const TextFrame& text, Nanos hold) {
    (void)text;
    (void)hold;
  }
  // The render ended at `end`, no earlier than the last frame's time.
  virtual void Finish(Nanos end) = 0;
  // Frames the output holds so far.
  virtual std::int64_t frames_written() const = 0;
};

// Keeps nothing: measures the show itself.
class NullSink : public FrameSink {
 public:
  void Write(const Frame& frame) override {
    if (frame.changed()) ++frames_;
  }
  void Finish(Nanos) override {}
  std::int64_t frames_written() const override { return frames_; }

 private:
  std::int64_t frames_ = 0;
};

}  // namespace yule

#endif  // YULE_OUTPUTS_FRAME_SINK_H_
