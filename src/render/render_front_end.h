#ifndef YULE_RENDER_RENDER_FRONT_END_H_
#define YULE_RENDER_RENDER_FRONT_END_H_

#include <csignal>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_file.h"
#include "platform/headless_front_end.h"
#include "render/frame_sink.h"
#include "render/key_script.h"
#include "render/progress_bar.h"

namespace yule {

// The headless machine as a recorder: plays the key script (scene-relative
// keys from the moment their scene starts), pages through the letter when
// the script leaves it alone, and hands the refresh snapshots inside
// [from, to] to the sink. It stops the machine (HostStop) past the end of the
// range or when interrupted.
class RenderFrontEnd : public HeadlessFrontEnd {
 public:
  struct Settings {
    std::vector<ScriptedKey> keys;
    // Page through the letter and leave it unless the script has a key
    // for the letter scene or a key still to come when it starts.
    bool autoplay = true;
    Nanos from = 0;
    std::optional<Nanos> to;
    // Set by a signal handler to stop the render; may be null.
    const volatile std::sig_atomic_t* interrupt = nullptr;
  };

  // `files` is where the letter is read from to plan the autoplay.
  RenderFrontEnd(Settings settings, const FileSystem& files, FrameSink& sink,
                 ProgressBar& progress);

  void Present(const Frame& frame) override;
  HostInput Poll(Nanos now) override;
  void ModeChanged(bool graphics) override;
  void SceneStarted(std::string_view scene, Nanos time) override;

  const std::string& scene() const { return scene_; }
  bool autoplayed() const { return autoplayed_; }
  // The stop came from the interrupt, not from the end of the range.
  bool interrupted() const { return interrupted_; }

 private:
  void ScheduleAutoplay(Nanos start);

  Settings settings_;
  const FileSystem& files_;
  FrameSink& sink_;
  ProgressBar& progress_;
  std::string scene_;
  std::set<std::string, std::less<>> started_;
  bool in_range_ = false;
  bool autoplayed_ = false;
  bool interrupted_ = false;
};

}  // namespace yule

#endif  // YULE_RENDER_RENDER_FRONT_END_H_
