#include "render/render_front_end.h"

#include <utility>

#include "render/letter_autoplay.h"

namespace yule {

RenderFrontEnd::RenderFrontEnd(Settings settings, const FileSystem& files,
                               FrameSink& sink, ProgressBar& progress)
    : settings_(std::move(settings)),
      files_(files),
      sink_(sink),
      progress_(progress) {
  for (const ScriptedKey& key : settings_.keys) {
    if (key.scene.empty()) ScheduleKey(key.at, key.key);
  }
}

void RenderFrontEnd::Present(const Frame& frame) {
  HeadlessFrontEnd::Present(frame);
  if (frame.time < settings_.from) return;
  if (settings_.to && frame.time > *settings_.to) return;
  // The first snapshot in range starts the output whatever came before.
  const Frame shown{frame.refresh, frame.time, frame.pixels, frame.dac,
                    frame.changed || !in_range_};
  in_range_ = true;
  sink_.Write(shown, scene_);
  progress_.Update(scene_, frame.time, sink_.frames_written());
}

HostInput RenderFrontEnd::Poll(Nanos now) {
  if (settings_.interrupt != nullptr && *settings_.interrupt != 0) {
    interrupted_ = true;
  }
  if (interrupted_ || (settings_.to && now > *settings_.to)) {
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
  for (const ScriptedKey& key : settings_.keys) {
    if (key.scene != scene) continue;
    ScheduleKey(time + key.at, key.key);
    scripted = true;
  }
  if (scene == "letter" && settings_.autoplay && !scripted &&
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
