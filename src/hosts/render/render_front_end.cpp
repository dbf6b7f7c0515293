/*
 * Records a headless run by sorting its snapshots by time: those before the range are held back,
 * those inside go to the sink, later ones are dropped. Poll keeps the clock in now_, which
 * ModeChanged and UnplayedKeys read, and ends the run. Scene-relative keys wait for SceneStarted,
 * since their absolute time is unknown until then. After the run, FinishRange has to precede
 * FinishText, which writes only if in_range_ is set, and a held picture may be what sets it.
 */
#include "hosts/render/render_front_end.h"

#include <optional>

#include "names/scene_names.h"
#include "scenes2d/letter_autoplay.h"

namespace yule {

RenderFrontEnd::RenderFrontEnd(const RenderOptions& options,
                               const FileSource& files, FrameSink& sink,
                               ProgressBar& progress)
    : options_(options), files_(files), sink_(sink), progress_(progress) {
  for (const ScriptedKey& key : options_.keys) {
    if (key.scene.empty()) ScheduleKey(key.at, key.key);
  }
}

void RenderFrontEnd::Present(const Frame& frame) {
  HeadlessFrontEnd::Present(frame);
  if (frame.time < options_.from) {
    // An unchanged snapshot is not copied again, so the held time and refresh stay those of the
    // last change.
    if (frame.changed() || !held_) Hold(frame);
  } else if (!options_.to || frame.time <= *options_.to) {
    Write(frame);
  }
}

void RenderFrontEnd::Write(const Frame& frame) {
  // The first snapshot in range starts the output whatever came before.
  const PixelRect change = in_range_ ? frame.change : kWholeScreen;
  // Set only after `change` is chosen; otherwise the first snapshot would carry just its own
  // partial rectangle.
  in_range_ = true;
  sink_.Write(
      Frame{frame.refresh, frame.time, frame.picture, change, frame.scene});
  progress_.Update(scene_, frame.time, sink_.frames_written());
}

void RenderFrontEnd::Hold(const Frame& frame) {
  if (!held_) held_ = std::make_unique<Held>();
  held_->picture = frame.picture;
  held_->refresh = frame.refresh;
  held_->time = frame.time;
  held_->scene = frame.scene;
}

// Needs held_ to be set. The frame keeps its own time, which lies before options_.from.
void RenderFrontEnd::WriteHeld() {
  in_range_ = true;
  sink_.Write(Frame{held_->refresh, held_->time, held_->picture, kWholeScreen,
                    held_->scene});
}

void RenderFrontEnd::FinishRange() {
  if (!in_range_ && held_) WriteHeld();
}

Nanos RenderFrontEnd::FinishText(Nanos end) {
  if (!text_ || !in_range_ || options_.finale_hold <= 0) return end;
  sink_.WriteText(
      TextFrame{text_->refresh, text_->time, text_->pixels, text_->palette},
      options_.finale_hold);
  // Counted from when the text appeared, not from `end`: text at 90 s held for 5 s gives 95 s,
  // even if `end` is 91 s.
  return text_->time + options_.finale_hold;
}

std::vector<std::string> RenderFrontEnd::UnplayedKeys() const {
  std::vector<std::string> unplayed;
  for (const ScriptedKey& key : options_.keys) {
    std::optional<Nanos> at;
    if (key.scene.empty()) at = key.at;
    for (const auto& [scene, start] : scenes()) {
      // The first start found wins: letter+2 with the letter begun at 30 s falls at 32 s, unplayed
      // if the last poll was at 31 s.
      if (!at && scene == key.scene) at = start + key.at;
    }
    if (!at || *at > now_) unplayed.push_back(key.item);
  }
  return unplayed;
}

HostInput RenderFrontEnd::Poll(Nanos now) {
  now_ = now;
  if (options_.stop != nullptr) interrupted_by_ = options_.stop->raised();
  // Strictly past the end, as Present still writes a snapshot at exactly options_.to.
  if (interrupted_by_ != 0 || (options_.to && now > *options_.to)) {
    HostInput stop;
    stop.stop = true;
    return stop;
  }
  return HeadlessFrontEnd::Poll(now);
}

void RenderFrontEnd::ModeChanged(bool graphics) {
  HeadlessFrontEnd::ModeChanged(graphics);
  // Back in the text mode before the range: the range shows no picture.
  if (!graphics && now_ < options_.from) held_.reset();
  // The closing text and any error line come next, on a clean line.
  if (!graphics) progress_.Clear();
}

void RenderFrontEnd::PresentText(const TextFrame& frame) {
  if (!text_) text_ = std::make_unique<HeldText>();
  text_->pixels = frame.pixels;
  text_->palette = frame.palette;
  text_->refresh = frame.refresh;
  text_->time = frame.time;
}

void RenderFrontEnd::SceneStarted(std::string_view scene, Nanos time) {
  HeadlessFrontEnd::SceneStarted(scene, time);
  scene_ = std::string(scene);
  // A scene that starts again gets no second set of keys.
  if (!started_.insert(scene_).second) return;
  bool scripted = false;
  for (const ScriptedKey& key : options_.keys) {
    if (key.scene != scene) continue;
    ScheduleKey(time + key.at, key.key);
    scripted = true;
  }
  // Only letter+ keys take the letter over: a key at an absolute time
  // never leaves the render waiting in it.
  if (scene == SceneName(Scene::kLetter) && options_.autoplay && !scripted) {
    ScheduleAutoplay(time);
  }
}

void RenderFrontEnd::ScheduleAutoplay(Nanos start) {
  Nanos last = 0;
  for (const auto& [offset, key] : LetterAutoplay(
           ReadShownLetter(files_, "LETTER.TXT"), options_.page_time)) {
    ScheduleKey(start + offset, key);
    // Ends as the final key's offset, which becomes the letter's planned length; 0 if there are no
    // keys.
    last = offset;
  }
  progress_.ExpectScene(SceneName(Scene::kLetter), last);
  autoplayed_ = true;
}

}  // namespace yule
