#include "hosts/window/surface_view.h"

#include "frame/frame_image.h"
#include "platform/front_end.h"

namespace yule {

bool SurfaceView::Usable(SDL_Window* window) {
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface != nullptr && surface->format->BytesPerPixel == 4;
}

bool SurfaceView::Attach() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr || surface->format->BytesPerPixel != 4) {
    surface_ = nullptr;
    return false;
  }
  if (surface != surface_ || surface->w != surface_width_ ||
      surface->h != surface_height_ || !scaler_) {
    surface_ = surface;
    surface_width_ = surface->w;
    surface_height_ = surface->h;
    layout_ = ViewLayout::Fit(surface->w, surface->h);
    scaler_.emplace(layout_);
  }
  return true;
}

void SurfaceView::Show(const Page& pixels, const PaletteTable& dac,
                       const std::optional<PixelRect>& change) {
  const bool attached = surface_ != nullptr;
  if (!Attach()) return;
  const bool whole = !attached || !change;
  std::uint32_t colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = SDL_MapRGB(surface_->format, ExpandComponent(dac[3 * i]),
                            ExpandComponent(dac[3 * i + 1]),
                            ExpandComponent(dac[3 * i + 2]));
  }
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  // Bars stay black: they are cleared once, when the surface is new.
  if (!attached)
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  auto* origin = static_cast<std::uint8_t*>(surface_->pixels) +
                 layout_.y * surface_->pitch + layout_.x * 4;
  const PixelRect source =
      whole ? PixelRect{0, 0, kScreenWidth, kScreenHeight} : *change;
  const PixelRect drawn =
      scaler_->Draw(pixels, colours, source, origin, surface_->pitch);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  if (!attached) {
    SDL_UpdateWindowSurface(window_);
  } else if (drawn.x1 > drawn.x0 && drawn.y1 > drawn.y0) {
    const SDL_Rect rect{layout_.x + drawn.x0, layout_.y + drawn.y0,
                        drawn.x1 - drawn.x0, drawn.y1 - drawn.y0};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
}

void SurfaceView::ShowText(const TextPicture& pixels,
                           const TextPalette& palette) {
  if (!Attach()) return;
  const ViewLayout layout = ViewLayout::Fit(
      surface_width_, surface_height_, kTextScreenWidth, kTextScreenHeight);
  SharpScaler scaler(layout, kTextScreenWidth, kTextScreenHeight);
  std::uint32_t colours[256] = {};
  for (int i = 0; i < 16; ++i) {
    colours[i] = SDL_MapRGB(surface_->format, ExpandComponent(palette[3 * i]),
                            ExpandComponent(palette[3 * i + 1]),
                            ExpandComponent(palette[3 * i + 2]));
  }
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  auto* origin = static_cast<std::uint8_t*>(surface_->pixels) +
                 layout.y * surface_->pitch + layout.x * 4;
  scaler.Draw(pixels.data(), colours,
              PixelRect{0, 0, kTextScreenWidth, kTextScreenHeight}, origin,
              surface_->pitch);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  SDL_UpdateWindowSurface(window_);
  // A page shown after it is drawn whole.
  surface_ = nullptr;
}

}  // namespace yule
