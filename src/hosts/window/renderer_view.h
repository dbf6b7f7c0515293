#ifndef YULE_HOSTS_WINDOW_RENDERER_VIEW_H_
#define YULE_HOSTS_WINDOW_RENDERER_VIEW_H_

#include <SDL.h>

#include <memory>
#include <vector>

#include "frame/look.h"
#include "hosts/window/window_view.h"

namespace yule {

// Pictures through an SDL renderer: the look drawn on the CPU at the fit's
// size into a texture, which the renderer copies pixel for pixel.
class RendererView : public WindowView {
 public:
  RendererView(SDL_Renderer* renderer, std::unique_ptr<Look> look);

  void Show(const IndexedPicture& picture,
            std::span<const std::uint8_t> palette,
            const std::optional<PixelRect>& change) override;
  void Reset() override;
  std::string name() const override;

 private:
  struct Deleter {
    void operator()(SDL_Renderer* renderer) const {
      SDL_DestroyRenderer(renderer);
    }
    void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  };

  // A texture (and its picture on the CPU) of `size`, made again if it is
  // not; false if none can be made.
  bool Prepare(PictureSize size);
  // Draws the changed part of the picture (all of it when the texture is
  // new) and hands it to the texture; false when the texture takes nothing.
  bool Fill(const IndexedPicture& picture,
            std::span<const std::uint8_t> palette,
            const std::optional<PixelRect>& change, PictureSize size);

  // Declared after the renderer, the texture goes first.
  std::unique_ptr<SDL_Renderer, Deleter> renderer_;
  std::unique_ptr<SDL_Texture, Deleter> texture_;
  std::unique_ptr<Look> look_;
  // What the texture holds, drawn on the CPU.
  std::vector<std::uint32_t> image_;
  PictureSize image_size_;
  // The size of the picture the texture holds, if it holds one.
  std::optional<PictureSize> filled_with_;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_RENDERER_VIEW_H_
