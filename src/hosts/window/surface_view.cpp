/*
 * Draws pictures on the CPU into the window's SDL surface and hands the result to the display.
 * Show runs Attach first each time, which fetches the surface and, if that differs, works out its
 * pixel format and layout again. A null surface_, as Reset leaves it, makes the next Show draw the
 * whole picture.
 */
#include "hosts/window/surface_view.h"

namespace yule {
namespace {

// Where a surface keeps red, green and blue, if it holds 32-bit pixels of
// 8-bit levels.
std::optional<PixelFormat> FormatOf(const SDL_Surface* surface) {
  if (surface == nullptr) return std::nullopt;
  const SDL_PixelFormat& format = *surface->format;
  // A loss is the number of bits a channel lacks of eight: a 16-bit 5-6-5 surface has a red loss
  // of 3 and is refused.
  if (format.BytesPerPixel != 4 || format.Rloss != 0 || format.Gloss != 0 ||
      format.Bloss != 0) {
    return std::nullopt;
  }
  return PixelFormat{format.Rshift, format.Gshift, format.Bshift, format.Amask};
}

}  // namespace

bool SurfaceView::Usable(SDL_Window* window) {
  return FormatOf(SDL_GetWindowSurface(window)).has_value();
}

bool SurfaceView::Attach() {
  // SDL owns this surface and invalidates it when the window is resized, so it is asked for again
  // each time and never freed here.
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  const std::optional<PixelFormat> format = FormatOf(surface);
  if (!format) {
    surface_ = nullptr;
    return false;
  }
  // The address alone does not tell: a new surface may be allocated where the old one was.
  if (surface != surface_ || surface->w != surface_width_ ||
      surface->h != surface_height_) {
    surface_ = surface;
    surface_width_ = surface->w;
    surface_height_ = surface->h;
    format_ = *format;
    layout_ = ViewLayout::Fit(surface->w, surface->h);
  }
  return true;
}

void SurfaceView::Show(const IndexedPicture& picture,
                       std::span<const std::uint8_t> palette,
                       const std::optional<PixelRect>& change) {
  // Must be worked out before Attach sets surface_ and before picture_size_ is overwritten.
  const bool attached = surface_ != nullptr && picture.size == picture_size_;
  if (!Attach()) return;
  picture_size_ = picture.size;
  if (SDL_MUSTLOCK(surface_) && SDL_LockSurface(surface_) != 0) return;
  // Bars stay black: they are cleared once, when the surface is new.
  if (!attached)
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 0, 0, 0));
  // The pitch is in bytes and a pixel takes 4, so a layout at x 240, y 0 starts 960 bytes in.
  const PixelTarget target{static_cast<std::uint8_t*>(surface_->pixels) +
                               layout_.y * surface_->pitch + layout_.x * 4,
                           surface_->pitch, layout_.size()};
  const PixelRect drawn = DrawPicture(
      *look_, picture, palette, format_,
      attached && change ? *change : WholePicture(picture.size), target);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  if (!attached) {
    SDL_UpdateWindowSurface(window_);
  } else if (drawn.x1 > drawn.x0 && drawn.y1 > drawn.y0) {
    // The drawn rectangle counts from the picture's corner, the window's from its own: x0 10 and
    // x1 30 in a layout at x 240 give x 250, width 20.
    const SDL_Rect rect{layout_.x + drawn.x0, layout_.y + drawn.y0,
                        drawn.x1 - drawn.x0, drawn.y1 - drawn.y0};
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
  }
}

}  // namespace yule
