#ifndef YULE_HOSTS_RENDER_RENDER_FRONT_END_H_
#define YULE_HOSTS_RENDER_RENDER_FRONT_END_H_

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_front_end.h"
#include "hosts/render/progress_bar.h"
#include "hosts/render/render_options.h"
#include "outputs/frame_sink.h"
#include "platform/file_source.h"

namespace yule {

// The headless machine as a recorder: plays the key script (scene-relative
// keys from the moment their scene starts), pages through the letter when
// the script leaves it alone, and hands the refresh snapshots inside
// [from, to] to the sink. It stops the machine (HostStop) past the end of the
// range or when interrupted.
class RenderFrontEnd : public HeadlessFrontEnd {
 public:
  // Keeps a reference to `options` and to `files`, the source the machine
  // reads its files from, from which the letter is counted to plan the
  // autoplay.
  RenderFrontEnd(const RenderOptions& options, const FileSource& files,
                 FrameSink& sink, ProgressBar& progress);

  // Called when the run ends: a range in which no refresh fell still shows
  // the picture that was on the screen.
  void FinishRange();
  // Called after FinishRange when the show has ended: the text screen it
  // ended on goes to the sink for the hold, if anything was written and the
  // hold is not 0. Where the output then ends (else `end`).
  Nanos FinishText(Nanos end);

  void Present(const Frame& frame) override;
  HostInput Poll(Nanos now) override;
  void ModeChanged(bool graphics) override;
  void PresentText(const TextFrame& frame) override;
  void SceneStarted(std::string_view scene, Nanos time) override;

  // The scripted keys, as written, that were never pressed: their time
  // came after the last poll, or their scene never started.
  std::vector<std::string> UnplayedKeys() const;

  const std::string& scene() const { return scene_; }
  bool autoplayed() const { return autoplayed_; }
  // The signal that stopped the render, or 0 (the end of the range).
  int interrupted_by() const { return interrupted_by_; }

 private:
  struct Held {
    Picture picture{};
    std::int64_t refresh = 0;
    Nanos time = 0;
    std::string scene;
  };

  struct HeldText {
    TextPicture pixels{};
    TextPalette palette{};
    std::int64_t refresh = 0;
    Nanos time = 0;
  };

  void ScheduleAutoplay(Nanos start);
  void Write(const Frame& frame);
  void Hold(const Frame& frame);
  void WriteHeld();

  const RenderOptions& options_;
  const FileSource& files_;
  FrameSink& sink_;
  ProgressBar& progress_;
  std::string scene_;
  // The last picture before the range, shown when no refresh falls inside
  // the range.
  std::unique_ptr<Held> held_;
  std::unique_ptr<HeldText> text_;
  Nanos now_ = 0;  // as of the last poll
  std::set<std::string, std::less<>> started_;
  bool in_range_ = false;
  bool autoplayed_ = false;
  int interrupted_by_ = 0;
};

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_RENDER_FRONT_END_H_
