#include "platform/sdl/renderer_view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace yule {
namespace {

// A renderer that draws into a surface of memory: no display needed.
struct MemoryScreen {
  MemoryScreen()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 1000, 640, 32,
                                               SDL_PIXELFORMAT_ARGB8888)),
        view(SDL_CreateSoftwareRenderer(surface)) {}
  ~MemoryScreen() { SDL_FreeSurface(surface); }
  std::vector<std::uint8_t> Pixels() const {
    const auto* bytes = static_cast<const std::uint8_t*>(surface->pixels);
    return {bytes,
            bytes + static_cast<std::size_t>(surface->pitch) * surface->h};
  }
  SDL_Surface* surface;
  RendererView view;
};

// After a frame that changed in one corner only, the texture holds the same
// picture as when the whole frame is converted.
TEST(RendererViewTest, AChangedRectangleGivesTheWholeFramesPicture) {
  auto before = std::make_unique<Page>();
  for (int i = 0; i < kPageSize; ++i)
    (*before)[i] = static_cast<std::uint8_t>(i % 7);
  auto after = std::make_unique<Page>(*before);
  for (int y = 20; y < 30; ++y) {
    for (int x = 100; x < 140; ++x) (*after)[y * kScreenWidth + x] = 200;
  }
  PaletteTable dac{};
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
  MemoryScreen partial;
  ASSERT_NE(partial.surface, nullptr);
  partial.view.Show(*before, dac, std::nullopt);
  partial.view.Show(*after, dac, PixelRect{100, 20, 140, 30});
  MemoryScreen whole;
  whole.view.Show(*after, dac, std::nullopt);
  EXPECT_EQ(partial.Pixels(), whole.Pixels());
  // The first frame on a new texture is drawn whole, whatever it is told.
  MemoryScreen first;
  first.view.Show(*after, dac, PixelRect{100, 20, 140, 30});
  EXPECT_EQ(first.Pixels(), whole.Pixels());
}

}  // namespace
}  // namespace yule
