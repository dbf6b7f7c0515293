#ifndef YULE_HOSTS_WINDOW_SURFACE_VIEW_H_
#define YULE_HOSTS_WINDOW_SURFACE_VIEW_H_

#include <SDL.h>

#include <memory>
#include <optional>

#include "frame/look.h"
#include "frame/pixel_colours.h"
#include "hosts/window/view_layout.h"
#include "hosts/window/window_view.h"

namespace yule {

// Pictures drawn in the look on the CPU straight into the window's pixel
// surface, and only the part that changed handed to the display. Where
// OpenGL runs in software this costs a fraction of a renderer pass.
class SurfaceView : public WindowView {
 public:
  SurfaceView(SDL_Window* window, std::unique_ptr<Look> look)
      : window_(window), look_(std::move(look)) {}

  // The window's surface holds 32-bit pixels of 8-bit levels (the only kind
  // drawn here).
  static bool Usable(SDL_Window* window);

  void Show(const IndexedPicture& picture,
            std::span<const std::uint8_t> palette,
            const std::optional<PixelRect>& change) override;
  void Reset() override { surface_ = nullptr; }
  std::string name() const override { return "window surface"; }

 private:
  // Takes the window's current surface; false if there is none.
  bool Attach();

  SDL_Window* window_;
  std::unique_ptr<Look> look_;
  SDL_Surface* surface_ = nullptr;
  int surface_width_ = 0;
  int surface_height_ = 0;
  PixelFormat format_;
  ViewLayout layout_;
  // The size of the picture last drawn.
  PictureSize picture_size_;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_SURFACE_VIEW_H_
