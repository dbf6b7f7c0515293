#include "hosts/window/window_view.h"

#include <string_view>
#include <utility>

#include "hosts/window/renderer_view.h"
#include "hosts/window/software_gl.h"
#include "hosts/window/surface_view.h"

namespace yule {
namespace {

// A renderer whose every pass runs on our CPU: the look drawn straight into
// the window surface does the same work for a fraction of the cost.
bool DrawsOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
      std::string_view(info.name) == "software") {
    return true;
  }
  return IsSoftwareGl(GlRendererOf(renderer));
}

}  // namespace

std::unique_ptr<WindowView> MakeWindowView(SDL_Window* window,
                                           std::unique_ptr<Look> look,
                                           std::string* error) {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool renderer_asked = asked != nullptr && *asked != 0;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer != nullptr && (renderer_asked || !DrawsOnTheCpu(renderer))) {
    return std::make_unique<RendererView>(renderer, std::move(look));
  }
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  // The window's own pixels (shared memory with the X server), not a
  // renderer texture standing in for them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SurfaceView::Usable(window))
    return std::make_unique<SurfaceView>(window, std::move(look));
  renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer != nullptr)
    return std::make_unique<RendererView>(renderer, std::move(look));
  *error = SDL_GetError();
  return nullptr;
}

}  // namespace yule
