#ifndef YULE_HOSTS_WINDOW_SURFACE_VIEW_H_
#define YULE_HOSTS_WINDOW_SURFACE_VIEW_H_

#include <SDL.h>

#include <optional>

#include "hosts/window/sharp_scaler.h"
#include "hosts/window/view_layout.h"
#include "hosts/window/window_view.h"

namespace yule {

// Frames drawn by our own scaler straight into the window's pixel surface,
// and only the part that changed handed to the display. Where OpenGL runs
// in software this costs a fraction of a renderer pass.
class SurfaceView : public WindowView {
 public:
  explicit SurfaceView(SDL_Window* window) : window_(window) {}

  // The window's surface holds 32-bit pixels (the only kind drawn here).
  static bool Usable(SDL_Window* window);

  void Show(const Page& pixels, const PaletteTable& dac,
            const std::optional<PixelRect>& change) override;
  void ShowText(const TextPicture& pixels, const TextPalette& palette) override;
  void Reset() override { surface_ = nullptr; }
  std::string name() const override { return "window surface"; }

 private:
  // Takes the window's current surface; false if there is none.
  bool Attach();

  SDL_Window* window_;
  SDL_Surface* surface_ = nullptr;
  int surface_width_ = 0;
  int surface_height_ = 0;
  ViewLayout layout_;
  std::optional<SharpScaler> scaler_;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_SURFACE_VIEW_H_
