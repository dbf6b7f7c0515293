#include "render/render_front_end.h"

#include "render/letter_autoplay.h"
#include "sequence/scene_names.h"

namespace yule {

RenderFrontEnd::RenderFrontEnd(const RenderOptions& options,
                               const FileSystem& files, FrameSink& sink,
                               ProgressBar& progress)
    : options_(options), files_(files), sink_(sink), progress_(progress) {
  for (const ScriptedKey& key : options_.keys) {
    if (key.scene.empty()) ScheduleKey(key.at, key.key);
  }
}

void RenderFrontEnd::Present(const Frame& frame) {
  HeadlessFrontEnd::Present(frame);
  if (frame.time < options_.from) return;
  if (options_.to && frame.time > *options_.to) return;
  // The first snapshot in range starts the output whatever came before.
  const Frame shown{frame.refresh, frame.time, frame.pixels, frame.dac,
                    frame.changed || !in_range_};
  in_range_ = true;
  sink_.Write(shown, scene_);
  progress_.Update(scene_, frame.time, sink_.frames_written());
}

HostInput RenderFrontEnd::Poll(Nanos now) {
  if (options_.stop != nullptr) interrupted_by_ = options_.stop->raised();
  if (interrupted_by_ != 0 || (options_.to && now > *options_.to)) {
    HostInput stop;
    stop.stop = true;
    return stop;
  }
  return HeadlessFrontEnd::Poll(now);
}

void RenderFrontEnd::ModeChanged(bool graphics) {
  HeadlessFrontEnd::ModeChanged(graphics);
  // The closing text and any error line come next, on a clean line.
  if (!graphics) progress_.Clear();
}

void RenderFrontEnd::SceneStarted(std::string_view scene, Nanos time) {
  HeadlessFrontEnd::SceneStarted(scene, time);
  scene_ = std::string(scene);
  if (!started_.insert(scene_).second) return;
  bool scripted = false;
  for (const ScriptedKey& key : options_.keys) {
    if (key.scene != scene) continue;
    ScheduleKey(time + key.at, key.key);
    scripted = true;
  }
  if (scene == SceneName(Scene::kLetter) && options_.autoplay && !scripted &&
      NextInputTime() == kNever) {
    ScheduleAutoplay(time);
  }
}

void RenderFrontEnd::ScheduleAutoplay(Nanos start) {
  const int lines = CountLetterLines(files_, "LETTER.TXT");
  for (const auto& [offset, key] : LetterAutoplay(lines)) {
    ScheduleKey(start + offset, key);
  }
  autoplayed_ = true;
}

}  // namespace yule
