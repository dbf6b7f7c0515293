#include "hosts/window/renderer_view.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "frame/looks.h"

namespace yule {
namespace {

// A renderer that draws into a surface of memory: no display needed.
struct MemoryScreen {
  MemoryScreen()
      : surface(SDL_CreateRGBSurfaceWithFormat(0, 1000, 640, 32,
                                               SDL_PIXELFORMAT_ARGB8888)),
        view(SDL_CreateSoftwareRenderer(surface), MakeLook(kDefaultLook)) {}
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
  partial.view.Show(PictureOf(*before), dac, std::nullopt);
  partial.view.Show(PictureOf(*after), dac, PixelRect{100, 20, 140, 30});
  MemoryScreen whole;
  whole.view.Show(PictureOf(*after), dac, std::nullopt);
  EXPECT_EQ(partial.Pixels(), whole.Pixels());
  // The first frame on a new texture is drawn whole, whatever it is told.
  MemoryScreen first;
  first.view.Show(PictureOf(*after), dac, PixelRect{100, 20, 140, 30});
  EXPECT_EQ(first.Pixels(), whole.Pixels());
}

// The text screen fitted as the frames are: the largest centred 4:3
// rectangle (853x640 here), black bars beside it, its colours whole away
// from the edges.
TEST(RendererViewTest, TheTextScreenFillsTheFittedRectangle) {
  auto text = std::make_unique<TextPicture>();
  for (int y = 0; y < kTextScreenHeight; ++y) {
    for (int x = 0; x < kTextScreenWidth / 2; ++x) {
      (*text)[y * kTextScreenWidth + x] = 7;
    }
  }
  const TextPalette palette = {0,  0, 0, 0,  0, 42, 0,  42, 0, 0,  42, 42,
                               42, 0, 0, 42, 0, 42, 42, 21, 0, 42, 42, 42};
  MemoryScreen screen;
  ASSERT_NE(screen.surface, nullptr);
  screen.view.Show(PictureOf(*text), palette, std::nullopt);
  const std::vector<std::uint8_t> pixels = screen.Pixels();
  auto at = [&](int x, int y) {
    std::uint32_t argb;
    std::memcpy(&argb, &pixels[y * screen.surface->pitch + 4 * x], 4);
    return argb & 0xFFFFFFu;
  };
  const int left = (1000 - 853) / 2;
  for (int y : {0, 320, 639}) {
    EXPECT_EQ(at(left - 1, y), 0u) << y;
    EXPECT_EQ(at(left + 853, y), 0u) << y;
    EXPECT_EQ(at(left + 10, y), 0xAAAAAAu) << y;
    EXPECT_EQ(at(left + 400, y), 0xAAAAAAu) << y;
    EXPECT_EQ(at(left + 440, y), 0u) << y;
    EXPECT_EQ(at(left + 842, y), 0u) << y;
  }
}

}  // namespace
}  // namespace yule
