#include "scenes3d/closing_scene.h"

#include "names/scene_names.h"

namespace yule {
namespace {

// The show's own greeting starts here; any other is centred where it stands.
constexpr std::int16_t kGreetingX = 80;
constexpr std::int16_t kGreetingY = 40;
constexpr int kGreetingPauseMs = 500;
// The zoom aims 10 pixels inside the top-left corner of the globe's square.
constexpr int kZoomInset = 10;
constexpr std::uint8_t kZoomSteps = 15;
constexpr std::uint8_t kZoomDelayMs = 100;

// Each glyph takes Font::kAdvance columns, the last one's two blank columns
// included, so every length centres on a whole column.
std::int16_t GreetingX(std::size_t length) {
  const int own_width = Font::kAdvance * (sizeof kShowGreetingTitle - 1);
  const int width = Font::kAdvance * static_cast<int>(length);
  return static_cast<std::int16_t>(kGreetingX + (own_width - width) / 2);
}

}  // namespace

ClosingScene::ClosingScene(Display& display)
    : display_(display), globe_(display), box_(display, globe_) {}

void ClosingScene::RunClosingScene() {
  Platform& platform = display_.platform;
  box_.InitBoxModel();
  display_.screen.OpenPages();
  box_.RunBoxLoop();
  display_.screen.ClosePages();
  platform.NotifyScene(SceneName(Scene::kGreeting));
  display_.palette.SetColor(kGreetingColour, 63, 0, 0);
  display_.font.DrawText(greeting_, GreetingX(greeting_.size()), kGreetingY,
                         kGreetingColour);
  platform.Delay(kGreetingPauseMs);
  if (platform.KeyPressed()) return;
  // A texture too short for a globe leaves nothing to zoom into (and a zoom
  // of width 0 would divide by zero): the picture only fades.
  const std::int16_t radius = globe_.globe_radius();
  if (radius >= 1) {
    display_.pictures.CaptureScreen();
    display_.pictures.ZoomIn(
        static_cast<std::int16_t>(kGlobeX - radius + kZoomInset),
        static_cast<std::int16_t>(kGlobeY - radius + kZoomInset), radius,
        kZoomSteps, kZoomDelayMs);
  }
  display_.palette.FadeToBlack();
}

}  // namespace yule
