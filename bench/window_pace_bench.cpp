// The real time the window keeps: scenes of the show on the window's machine
// side, on SDL's dummy video driver and the steady clock, each run once. The
// counters: real_per_emulated (real seconds per emulated second), lead_ms
// and lag_ms (the emulated clock's largest distance ahead of and behind real
// time at a refresh) and rebases (how often it fell so far behind that the
// show went on from where it was).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "display/palette_unit.h"
#include "display/pictures.h"
#include "display/screen.h"
#include "hosts/window/window_host.h"
#include "platform/folder_source.h"
#include "platform/platform.h"

namespace yule {
namespace {

using Scene = std::function<void(Platform&)>;

void RunInRealTime(benchmark::State& state, const Scene& scene) {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  for (auto _ : state) {
    WindowHost host(WindowHost::Options{});
    std::string error;
    if (!host.Open(&error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    std::ostringstream out;
    const FolderSource files(YULE_DATA_DIR);
    PlatformOptions options;
    options.files = &files;
    options.out = &out;
    options.err = &out;
    Platform platform(host.front_end(), options);
    const Nanos emulated_start = platform.now();
    const auto real_start = std::chrono::steady_clock::now();
    scene(platform);
    const double real = std::chrono::duration<double>(
                            std::chrono::steady_clock::now() - real_start)
                            .count();
    const double emulated =
        static_cast<double>(platform.now() - emulated_start) / kSecond;
    const SdlFrontEnd& front_end = host.front_end();
    state.counters["real_per_emulated"] = real / emulated;
    state.counters["lead_ms"] =
        static_cast<double>(front_end.max_lead()) / kMillisecond;
    state.counters["lag_ms"] =
        static_cast<double>(front_end.max_lag()) / kMillisecond;
    state.counters["rebases"] = front_end.pacer().rebases();
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

void BM_PaceTreeZoom(benchmark::State& state) {
  RunInRealTime(state, [](Platform& platform) {
    Screen screen(platform);
    PaletteUnit palette(platform);
    Pictures pictures(platform, screen, palette);
    screen.InitDisplay();
    screen.EnterGraphicsMode();
    pictures.LoadPicture("TREEPIC.IMG");
    pictures.ZoomIn(230, 90, 60, 15, 200);
  });
}

// The letter viewer's loop: key tests and, now and then, a frame drawn.
void BM_PaceKeyPollingLoop(benchmark::State& state) {
  RunInRealTime(state, [](Platform& platform) {
    platform.SetGraphicsMode();
    int polls = 0;
    while (platform.now() < 1500 * kMillisecond) {
      if (platform.KeyPressed()) platform.ReadKey();
      if (++polls % 50 == 0) {
        platform.VideoMemory()[polls % kPageSize] ^= 1;
        platform.ChargePagePass();
      }
    }
  });
}

// 70 frames, each after a busy wait for the retrace.
void BM_PaceBusyRetraceWaits(benchmark::State& state) {
  RunInRealTime(state, [](Platform& platform) {
    platform.SetGraphicsMode();
    for (int frame = 0; frame < 70; ++frame) {
      while (platform.InRetrace()) {
      }
      while (!platform.InRetrace()) {
      }
      platform.VideoMemory()[frame] = static_cast<std::uint8_t>(frame);
      platform.Delay(frame % 7 == 0 ? 3 : 0);
    }
  });
}

BENCHMARK(BM_PaceTreeZoom)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaceKeyPollingLoop)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaceBusyRetraceWaits)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yule
