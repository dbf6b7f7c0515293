#ifndef YULE_SCENES3D_CLOSING_SCENE_H_
#define YULE_SCENES3D_CLOSING_SCENE_H_

#include <cstdint>
#include <string>
#include <utility>

#include "display/display.h"
#include "names/title_limits.h"
#include "scenes3d/box_loop.h"
#include "scenes3d/globe.h"

namespace yule {

// The gift box with the globe, the greeting, the zoom and the fade.
class ClosingScene {
 public:
  static constexpr std::uint8_t kGreetingColour = 250;
  static constexpr std::size_t kMaxGreetingLength = kGreetingTitleLimit;

  explicit ClosingScene(Display& display);
  ClosingScene(const ClosingScene&) = delete;
  ClosingScene& operator=(const ClosingScene&) = delete;

  // Expects the pages closed and the screen cleared; opens and closes its
  // own pages. Returns early, the key unread, when a key is waiting.
  void RunClosingScene();

  // At most kMaxGreetingLength bytes, each drawn as its glyph.
  void SetGreeting(std::string greeting) { greeting_ = std::move(greeting); }

  const Globe& globe() const { return globe_; }
  const BoxLoop& box() const { return box_; }

 private:
  Display& display_;
  std::string greeting_ = kShowGreetingTitle;
  // Holds TextureBuffer from the box's set-up to the end of the program.
  Globe globe_;
  BoxLoop box_;
};

}  // namespace yule

#endif  // YULE_SCENES3D_CLOSING_SCENE_H_
