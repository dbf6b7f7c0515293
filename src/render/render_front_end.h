#ifndef YULE_RENDER_RENDER_FRONT_END_H_
#define YULE_RENDER_RENDER_FRONT_END_H_

#include <set>
#include <string>
#include <string_view>

#include "platform/dos_file.h"
#include "platform/headless_front_end.h"
#include "render/frame_sink.h"
#include "render/progress_bar.h"
#include "render/render_options.h"

namespace yule {

// The headless machine as a recorder: plays the key script (scene-relative
// keys from the moment their scene starts), pages through the letter when
// the script leaves it alone, and hands the refresh snapshots inside
// [from, to] to the sink. It stops the machine (HostStop) past the end of the
// range or when interrupted.
class RenderFrontEnd : public HeadlessFrontEnd {
 public:
  // `files` is where the letter is read from to plan the autoplay. Keeps
  // a reference to `options`.
  RenderFrontEnd(const RenderOptions& options, const FileSystem& files,
                 FrameSink& sink, ProgressBar& progress);

  void Present(const Frame& frame) override;
  HostInput Poll(Nanos now) override;
  void ModeChanged(bool graphics) override;
  void SceneStarted(std::string_view scene, Nanos time) override;

  const std::string& scene() const { return scene_; }
  bool autoplayed() const { return autoplayed_; }
  // The signal that stopped the render, or 0 (the end of the range).
  int interrupted_by() const { return interrupted_by_; }

 private:
  void ScheduleAutoplay(Nanos start);

  const RenderOptions& options_;
  const FileSystem& files_;
  FrameSink& sink_;
  ProgressBar& progress_;
  std::string scene_;
  std::set<std::string, std::less<>> started_;
  bool in_range_ = false;
  bool autoplayed_ = false;
  int interrupted_by_ = 0;
};

}  // namespace yule

#endif  // YULE_RENDER_RENDER_FRONT_END_H_
