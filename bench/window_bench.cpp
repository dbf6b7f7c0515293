// The window's own work a frame on the CPU: the sharp scaler that draws into
// the window surface where OpenGL is a software rasteriser, at the window's
// first size and fullscreen on a 1080p screen, for a whole frame and for the
// rectangle that a letter page's snow changes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "frame/frame_image.h"
#include "hosts/window/sharp_scaler.h"
#include "hosts/window/view_layout.h"

namespace yule {
namespace {

struct Scene {
  Scene() {
    for (int i = 0; i < kPageSize; ++i)
      (*page)[i] = static_cast<std::uint8_t>(i * 7 % 251);
    PaletteTable dac{};
    for (int i = 0; i < 768; ++i) dac[i] = static_cast<std::uint8_t>(i % 64);
    DacToArgb(dac, colours);
  }
  std::unique_ptr<Page> page = std::make_unique<Page>();
  std::uint32_t colours[256];
};

void Scale(benchmark::State& state, const PixelRect& source) {
  const ViewLayout layout = ViewLayout::Fit(static_cast<int>(state.range(0)),
                                            static_cast<int>(state.range(1)));
  SharpScaler scaler(layout);
  Scene scene;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(layout.width) *
                                 layout.height);
  for (auto _ : state) {
    scaler.Draw(*scene.page, scene.colours, source, out.data(),
                layout.width * 4);
    benchmark::DoNotOptimize(out.data());
  }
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

// The renderer path's conversion of the same snow rectangle at 4x4.
void BM_RectToArgb(benchmark::State& state) {
  Scene scene;
  constexpr int kScale = 4;
  const PixelRect rect{0, 120, kScreenWidth, 200};
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(kPageSize) *
                                    kScale * kScale);
  for (auto _ : state) {
    RectToArgb(*scene.page, scene.colours, rect, texels.data(),
               kScreenWidth * kScale * 4, kScale, kScale);
    benchmark::DoNotOptimize(texels.data());
  }
}
BENCHMARK(BM_RectToArgb);

}  // namespace
}  // namespace yule
