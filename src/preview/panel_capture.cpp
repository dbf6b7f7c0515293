/*
 * Picks still pictures out of a running show. Each override calls its HeadlessFrontEnd counterpart
 * first, then stores what it needs: Present sorts changed frames by scene name, while PresentText
 * keeps the text screen apart. TextShown counts pages, and that count tells Present whether the
 * letter's first page is still up.
 */
#include "preview/panel_capture.h"

#include <algorithm>
#include <optional>

#include "names/scene_names.h"
#include "scenes2d/letter_autoplay.h"

namespace yule {
namespace {

// Indexed by Moment's value, so the order must follow the enum.
constexpr std::array<std::string_view, kMomentCount> kLabels = {
    "opening picture", "zoom's end",    "banner",
    "letter, page 1",  "globe's title", "closing text"};

bool ShowsAnything(const Picture& picture) {
  // Index 0 counts as blank, whatever colour the palette gives it.
  return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                     [](std::uint8_t pixel) { return pixel != 0; });
}

}  // namespace

std::string_view MomentLabel(Moment moment) {
  return kLabels[static_cast<int>(moment)];
}

PanelCapture::PanelCapture(const FileSource& files) : files_(files) {}

void PanelCapture::Take(Moment moment, const Picture& picture) {
  pictures_[static_cast<int>(moment)] = picture;
}

void PanelCapture::Present(const Frame& frame) {
  HeadlessFrontEnd::Present(frame);
  if (!frame.changed()) return;
  const Picture& picture = frame.picture;
  if (frame.scene == SceneName(Scene::kTree)) {
    // The local `picture` hides the member function, hence `this->`. Blank frames are passed over
    // until one has a pixel set.
    if (!this->picture(Moment::kOpening) && ShowsAnything(picture)) {
      Take(Moment::kOpening, picture);
    }
    // Overwritten by each changed frame of the scene, so the last one remains.
    Take(Moment::kZoomEnd, picture);
  } else if (frame.scene == SceneName(Scene::kBanner)) {
    Take(Moment::kBanner, picture);
  } else if (frame.scene == SceneName(Scene::kLetter) && letter_pages_ == 1) {
    // Stops matching once a second page raises the count, which leaves the first page's last frame
    // in place.
    Take(Moment::kLetter, picture);
  } else if (frame.scene == SceneName(Scene::kGreeting) &&
             !this->picture(Moment::kGreeting)) {
    // The greeting is drawn at once, then held before the zoom.
    Take(Moment::kGreeting, picture);
  }
}

void PanelCapture::SceneStarted(std::string_view scene, Nanos time) {
  HeadlessFrontEnd::SceneStarted(scene, time);
  if (scene != SceneName(Scene::kLetter)) return;
  for (const auto& [offset, key] :
       LetterAutoplay(ReadShownLetter(files_, "LETTER.TXT"), std::nullopt)) {
    // The offsets count from the scene's start, so its time is added.
    ScheduleKey(time + offset, key);
  }
}

void PanelCapture::TextShown(const std::vector<std::string>& lines) {
  HeadlessFrontEnd::TextShown(lines);
  ++letter_pages_;
}

void PanelCapture::PresentText(const TextFrame& frame) {
  HeadlessFrontEnd::PresentText(frame);
  text_ = frame.pixels;
  text_palette_ = frame.palette;
}

}  // namespace yule
