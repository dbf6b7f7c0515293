#include "hosts/window/renderer_view.h"

#include <utility>

#include "frame/pixel_colours.h"
#include "hosts/window/view_layout.h"

namespace yule {

RendererView::RendererView(SDL_Renderer* renderer, std::unique_ptr<Look> look)
    : renderer_(renderer), look_(std::move(look)) {}

std::string RendererView::name() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "renderer";
  return std::string("renderer (") + info.name + ")";
}

void RendererView::Reset() {
  // After a device or target reset the texture's contents are gone too.
  texture_.reset();
  filled_with_.reset();
}

bool RendererView::Prepare(PictureSize size) {
  if (texture_ && size == image_size_) return true;
  texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STATIC, size.width,
                                   size.height));
  filled_with_.reset();
  if (!texture_) return false;
  SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
  image_.assign(static_cast<std::size_t>(size.width) * size.height, 0);
  image_size_ = size;
  return true;
}

bool RendererView::Fill(const IndexedPicture& picture,
                        std::span<const std::uint8_t> palette,
                        const std::optional<PixelRect>& change,
                        PictureSize size) {
  // A texture keeps what it was given: only the changed part is drawn and
  // handed over again.
  const bool whole = filled_with_ != picture.size || !change;
  const int pitch = size.width * 4;
  const PixelRect drawn =
      DrawPicture(*look_, picture, palette, kArgbPixels,
                  whole ? WholePicture(picture.size) : *change,
                  PixelTarget{image_.data(), pitch, size});
  if (drawn.x1 <= drawn.x0 || drawn.y1 <= drawn.y0) return true;
  const SDL_Rect rect{drawn.x0, drawn.y0, drawn.x1 - drawn.x0,
                      drawn.y1 - drawn.y0};
  const std::uint32_t* first = image_.data() +
                               static_cast<std::size_t>(drawn.y0) * size.width +
                               drawn.x0;
  if (SDL_UpdateTexture(texture_.get(), &rect, first, pitch) != 0) {
    filled_with_.reset();  // the next picture fills it whole
    return false;
  }
  filled_with_ = picture.size;
  return true;
}

void RendererView::Show(const IndexedPicture& picture,
                        std::span<const std::uint8_t> palette,
                        const std::optional<PixelRect>& change) {
  SDL_Renderer* renderer = renderer_.get();
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  const ViewLayout layout = ViewLayout::Fit(width, height);
  // The look drawn at the size shown: a linear stretch of a smaller texture
  // would blur a picture shrunk or enlarged by less than two, so the
  // renderer only copies it.
  const PictureSize size = layout.size();
  if (!Prepare(size) || !Fill(picture, palette, change, size)) return;
  // Bars around the picture need clearing; a picture that fills the
  // window covers every pixel anyway.
  if (layout.width != width || layout.height != height) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  const SDL_Rect dest{layout.x, layout.y, layout.width, layout.height};
  SDL_RenderCopy(renderer, texture_.get(), nullptr, &dest);
  SDL_RenderPresent(renderer);
}

}  // namespace yule
