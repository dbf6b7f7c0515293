// The window's own work a frame on the CPU: the sharp look drawn into the
// window surface where OpenGL is a software rasteriser, at the window's
// first size and fullscreen on a 1080p screen, for a whole frame and for the
// rectangle that a letter page's snow changes; and the same look at its
// whole factors; and the closing text screen at the window's sizes and at
// the render's 640x480.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/pixel_colours.h"
#include "frame/sharp_look.h"
#include "hosts/window/view_layout.h"
#include "platform/rom_font_table.h"
#include "platform/text_screen.h"

namespace yule {
namespace {

struct Scene {
  Scene() {
    for (int i = 0; i < kPageSize; ++i)
      (*page)[i] = static_cast<std::uint8_t>(i * 7 % 251);
    PaletteTable dac{};
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
    colours = PaletteToPixels(dac, kArgbPixels);
  }
  std::unique_ptr<Page> page = std::make_unique<Page>();
  PixelColours colours;
};

void DrawInto(benchmark::State& state, const IndexedPicture& picture,
              const PixelColours& colours, PictureSize size,
              const PixelRect& source) {
  SharpLook look;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size.width) *
                                 size.height);
  for (auto _ : state) {
    look.Draw(picture, colours, source,
              PixelTarget{out.data(), size.width * 4, size});
    benchmark::DoNotOptimize(out.data());
  }
}

void Draw(benchmark::State& state, PictureSize size, const PixelRect& source) {
  Scene scene;
  DrawInto(state, PictureOf(*scene.page), scene.colours, size, source);
}

void Scale(benchmark::State& state, const PixelRect& source) {
  const ViewLayout layout = ViewLayout::Fit(static_cast<int>(state.range(0)),
                                            static_cast<int>(state.range(1)));
  Draw(state, layout.size(), source);
}

void BM_SharpScaleFrame(benchmark::State& state) {
  Scale(state, PixelRect{0, 0, kScreenWidth, kScreenHeight});
}
BENCHMARK(BM_SharpScaleFrame)->Args({960, 720})->Args({1920, 1080});

// A snow frame over the letter changes about a third of the page's rows.
void BM_SharpScaleSnow(benchmark::State& state) {
  Scale(state, PixelRect{0, 120, kScreenWidth, 200});
}
BENCHMARK(BM_SharpScaleSnow)->Args({960, 720})->Args({1920, 1080});

// The renderer path's texture for the same snow rectangle at 4x4.
void BM_RectToTexture(benchmark::State& state) {
  Draw(state, PictureSize{kScreenWidth * 4, kScreenHeight * 4},
       PixelRect{0, 120, kScreenWidth, 200});
}
BENCHMARK(BM_RectToTexture);

// The text screen full of text, whole, at a fit of the given size.
void BM_SharpScaleText(benchmark::State& state) {
  TextScreen screen;
  for (int row = 0; row < TextScreen::kRows; ++row) {
    screen.Write("Thank you for watching. May your days be merry and bright, ");
    screen.WriteLine("and all ...");
  }
  auto text = std::make_unique<TextPicture>();
  screen.Draw(kRomFontTable, *text);
  const ViewLayout layout = ViewLayout::Fit(static_cast<int>(state.range(0)),
                                            static_cast<int>(state.range(1)));
  DrawInto(state, PictureOf(*text),
           PaletteToPixels(TextScreen::Palette(), kArgbPixels), layout.size(),
           WholePicture({kTextScreenWidth, kTextScreenHeight}));
}
BENCHMARK(BM_SharpScaleText)
    ->Args({640, 480})
    ->Args({960, 720})
    ->Args({1920, 1080});

}  // namespace
}  // namespace yule
