#ifndef YULE_HOSTS_WINDOW_RENDERER_VIEW_H_
#define YULE_HOSTS_WINDOW_RENDERER_VIEW_H_

#include <SDL.h>

#include <memory>

#include "hosts/window/view_layout.h"
#include "hosts/window/window_view.h"

namespace yule {

// Frames through an SDL renderer: the whole-factor enlargement on the CPU
// into a streaming texture, then one linear pass of the renderer to the fit.
class RendererView : public WindowView {
 public:
  explicit RendererView(SDL_Renderer* renderer);

  void Show(const Page& pixels, const PaletteTable& dac,
            const std::optional<PixelRect>& change) override;
  void ShowText(const TextPicture& pixels, const TextPalette& palette) override;
  void Reset() override;
  std::string name() const override;

 private:
  struct Deleter {
    void operator()(SDL_Renderer* renderer) const {
      SDL_DestroyRenderer(renderer);
    }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  void UpdateLayout(int width, int height);
  // Converts the changed part of the frame (all of it when the texture is
  // new) into the texture; false when the texture cannot be locked.
  bool Fill(const Page& pixels, const PaletteTable& dac,
            const std::optional<PixelRect>& change);

  // Declared after the renderer, the texture goes first.
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  ViewLayout layout_;
  bool layout_valid_ = false;
  bool texture_filled_ = false;  // holds the last frame shown
  int output_width_ = 0;
  int output_height_ = 0;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_RENDERER_VIEW_H_
