#include "hosts/window/renderer_view.h"

#include "frame/frame_image.h"

namespace yule {

RendererView::RendererView(SDL_Renderer* renderer) : renderer_(renderer) {}

std::string RendererView::name() const {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) != 0) return "renderer";
  return std::string("renderer (") + info.name + ")";
}

void RendererView::Reset() {
  // After a device or target reset the texture's contents are gone too.
  texture_.reset();
  texture_filled_ = false;
  layout_valid_ = false;
}

void RendererView::UpdateLayout(int width, int height) {
  const ViewLayout layout = ViewLayout::Fit(width, height);
  // The whole-factor enlargement is done on the CPU, so that the renderer
  // makes one pass (the linear fit) a frame.
  if (!texture_ || layout.prescale_x != layout_.prescale_x ||
      layout.prescale_y != layout_.prescale_y) {
    texture_.reset(SDL_CreateTexture(
        renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
        kScreenWidth * layout.prescale_x, kScreenHeight * layout.prescale_y));
    if (texture_) SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    texture_filled_ = false;
  }
  layout_ = layout;
  layout_valid_ = true;
  output_width_ = width;
  output_height_ = height;
}

void RendererView::Show(const Page& pixels, const PaletteTable& dac,
                        const std::optional<PixelRect>& change) {
  SDL_Renderer* renderer = renderer_.get();
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  if (!layout_valid_ || width != output_width_ || height != output_height_) {
    UpdateLayout(width, height);
  }
  if (!texture_ || !Fill(pixels, dac, change)) return;
  // Bars around the picture need clearing; a picture that fills the
  // window covers every pixel anyway.
  if (layout_.width != width || layout_.height != height) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  const SDL_Rect dest{layout_.x, layout_.y, layout_.width, layout_.height};
  SDL_RenderCopy(renderer, texture_.get(), nullptr, &dest);
  SDL_RenderPresent(renderer);
}

void RendererView::ShowText(const TextPicture& pixels,
                            const TextPalette& palette) {
  SDL_Renderer* renderer = renderer_.get();
  int width = 0;
  int height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  const ViewLayout layout =
      ViewLayout::Fit(width, height, kTextScreenWidth, kTextScreenHeight);
  const int texture_width = kTextScreenWidth * layout.prescale_x;
  const int texture_height = kTextScreenHeight * layout.prescale_y;
  std::unique_ptr<SDL_Texture, Deleter> texture(SDL_CreateTexture(
      renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
      texture_width, texture_height));
  if (!texture) return;
  SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture.get(), nullptr, &texels, &pitch) != 0) return;
  std::uint32_t argb[16];
  for (int i = 0; i < 16; ++i) {
    argb[i] = 0xFF000000u |
              std::uint32_t{ExpandComponent(palette[3 * i])} << 16 |
              std::uint32_t{ExpandComponent(palette[3 * i + 1])} << 8 |
              ExpandComponent(palette[3 * i + 2]);
  }
  for (int y = 0; y < texture_height; ++y) {
    const std::uint8_t* row =
        pixels.data() + y / layout.prescale_y * kTextScreenWidth;
    auto* out = reinterpret_cast<std::uint32_t*>(
        static_cast<std::uint8_t*>(texels) + y * pitch);
    for (int x = 0; x < texture_width; ++x) {
      out[x] = argb[row[x / layout.prescale_x] & 0x0F];
    }
  }
  SDL_UnlockTexture(texture.get());
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect dest{layout.x, layout.y, layout.width, layout.height};
  SDL_RenderCopy(renderer, texture.get(), nullptr, &dest);
  SDL_RenderPresent(renderer);
}

bool RendererView::Fill(const Page& pixels, const PaletteTable& dac,
                        const std::optional<PixelRect>& change) {
  // A texture keeps what it was given: only the changed part is converted
  // and uploaded again.
  const PixelRect part = texture_filled_ && change
                             ? *change
                             : PixelRect{0, 0, kScreenWidth, kScreenHeight};
  const int sx = layout_.prescale_x;
  const int sy = layout_.prescale_y;
  const SDL_Rect texels_rect{part.x0 * sx, part.y0 * sy,
                             (part.x1 - part.x0) * sx,
                             (part.y1 - part.y0) * sy};
  void* texels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_.get(), &texels_rect, &texels, &pitch) != 0) {
    texture_filled_ = false;  // the next frame fills it whole
    return false;
  }
  std::uint32_t argb[256];
  DacToArgb(dac, argb);
  RectToArgb(pixels, argb, part, texels, pitch, sx, sy);
  SDL_UnlockTexture(texture_.get());
  texture_filled_ = true;
  return true;
}

}  // namespace yule
