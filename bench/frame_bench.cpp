// Every frame's own work on the headless machine, one benchmark each. A
// frame's budget is one refresh (14.27 ms) or, for the work of a timer tick
// (the snow, a fade step), one tick (54.9 ms); bench/report.sh sets the
// medians against them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <vector>

#include "display/display.h"
#include "frame/frame_image.h"
#include "frame/looks.h"
#include "frame/pixel_colours.h"
#include "hosts/headless/headless_front_end.h"
#include "platform/folder_source.h"
#include "platform/platform.h"
#include "scenes2d/greetings_banner.h"
#include "scenes2d/letter_viewer.h"
#include "scenes2d/pen_trail.h"
#include "scenes2d/snowfall.h"
#include "scenes3d/box_loop.h"
#include "scenes3d/globe.h"
#include "scenes3d/swinging_outline.h"

namespace yule {
namespace {

PlatformOptions Options(const FileSource& files, std::ostream& out) {
  PlatformOptions options;
  options.files = &files;
  options.out = &out;
  options.err = &out;
  return options;
}

// The machine and the display modules, in graphics mode.
struct Machine {
  Machine() {
    screen.InitDisplay();
    screen.EnterGraphicsMode();
  }

  std::ostringstream console;
  FolderSource files{YULE_DATA_DIR};
  HeadlessFrontEnd front_end;
  Platform platform{front_end, Options(files, console)};
  Screen screen{platform};
  PaletteUnit palette{platform};
  Font font{platform, screen};
  Pictures pictures{platform, screen, palette};
  Display display{platform, screen, palette, font, pictures};
};

// The tree picture on the screen and in the background of open pages.
std::unique_ptr<Machine> TreeOnPages() {
  auto machine = std::make_unique<Machine>();
  machine->pictures.LoadPicture("TREEPIC.IMG");
  machine->screen.VideoMemory() = *machine->pictures.PictureBuffer();
  machine->screen.OpenPages();
  return machine;
}

void BM_FlipPageNothingChanged(benchmark::State& state) {
  Machine machine;
  machine.screen.OpenPages();
  for (auto _ : state) machine.screen.FlipPage();
}
BENCHMARK(BM_FlipPageNothingChanged);

void BM_FlipPageOnePair(benchmark::State& state) {
  Machine machine;
  machine.screen.OpenPages();
  Screen& screen = machine.screen;
  for (auto _ : state) {
    screen.DrawPage()[32001] =
        static_cast<std::uint8_t>(screen.VideoMemory()[32001] ^ 1);
    screen.FlipPage();
  }
}
BENCHMARK(BM_FlipPageOnePair);

void BM_FlipPageEveryPair(benchmark::State& state) {
  Machine machine;
  machine.screen.OpenPages();
  Screen& screen = machine.screen;
  for (auto _ : state) {
    state.PauseTiming();
    screen.DrawPage().fill(
        static_cast<std::uint8_t>(screen.VideoMemory()[0] ^ 1));
    state.ResumeTiming();
    screen.FlipPage();
  }
}
BENCHMARK(BM_FlipPageEveryPair);

void BM_ClearDrawPage(benchmark::State& state) {
  Machine machine;
  machine.screen.OpenPages();
  for (auto _ : state) machine.screen.ClearDrawPage();
}
BENCHMARK(BM_ClearDrawPage);

void BM_CopyPage(benchmark::State& state) {
  Machine machine;
  Screen& screen = machine.screen;
  screen.OpenPages();
  for (auto _ : state)
    screen.CopyPage(screen.DrawPage(), screen.BackgroundPage());
}
BENCHMARK(BM_CopyPage);

void BM_ZoomFrame(benchmark::State& state) {
  Machine machine;
  machine.pictures.LoadPicture("TREEPIC.IMG");
  for (auto _ : state) machine.pictures.ZoomFrame(40, 25, 280, 175);
}
BENCHMARK(BM_ZoomFrame);

void BM_OutlineFrame(benchmark::State& state) {
  auto machine = TreeOnPages();
  SwingingOutline outline(machine->display);
  outline.InitOutline();
  std::int16_t angle = 20;
  for (auto _ : state) {
    outline.DrawOutlineFrame(0, -40, 1, angle);
    angle = static_cast<std::int16_t>(angle == 130 ? 20 : angle + 10);
  }
}
BENCHMARK(BM_OutlineFrame);

void BM_PenStep(benchmark::State& state) {
  Machine machine;
  PenTrail pen(machine.display);
  pen.InitPenTrail();
  for (auto _ : state) {
    pen.TakeStep();
    if (pen.PenState() == PenTrail::kFinished) {
      state.PauseTiming();
      machine.screen.ClearDrawPage();
      pen.InitPenTrail();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_PenStep);

void BM_BannerFrame(benchmark::State& state) {
  auto machine = TreeOnPages();
  GreetingsBanner banner(machine->display);
  machine->font.LoadFont("medieval.fnt");
  banner.SetBannerPalette();
  Screen& screen = machine->screen;
  std::uint8_t sag = 1;
  for (auto _ : state) {
    screen.CopyPage(screen.DrawPage(), screen.BackgroundPage());
    banner.DrawBanner(sag);
    banner.CyclePalette(128, 192, -2);
    screen.FlipPage();
    sag = static_cast<std::uint8_t>(sag % 20 + 1);
  }
}
BENCHMARK(BM_BannerFrame);

void BM_SnowFrame(benchmark::State& state) {
  auto machine = TreeOnPages();
  Snowfall snow(machine->display);
  snow.InitSnowHeap();
  snow.InitSnow();
  int frames = 0;
  for (auto _ : state) {
    snow.SnowFrame();
    // A heap that has grown for a whole letter, then afresh.
    if (++frames == 2000) {
      state.PauseTiming();
      snow.InitSnowHeap();
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_SnowFrame);

void BM_RenderLetterPage(benchmark::State& state) {
  Machine machine;
  machine.font.LoadFont("medieval.fnt");
  machine.screen.OpenPages();
  LetterViewer letter(machine.display);
  letter.LoadLetter("LETTER.TXT");
  auto page = std::make_unique<Page>();
  for (auto _ : state) letter.RenderLetterPage(*page, 1);
}
BENCHMARK(BM_RenderLetterPage);

void BM_BoxFrameWithGlobe(benchmark::State& state) {
  Machine machine;
  Globe globe(machine.display);
  BoxLoop box(machine.display, globe);
  box.InitBoxModel();
  machine.screen.OpenPages();
  box.SetUp();
  // Late in the loop: the lid is open and the globe spins inside.
  while (box.frame() < 170) box.Advance();
  for (auto _ : state) box.DrawFrame();
}
BENCHMARK(BM_BoxFrameWithGlobe);

void BM_DrawGlobe(benchmark::State& state) {
  Machine machine;
  machine.screen.OpenPages();
  Globe globe(machine.display);
  globe.LoadGlobeTexture();
  std::int16_t scroll = globe.texture_width();
  for (auto _ : state) {
    globe.DrawGlobe(kGlobeX, kGlobeY, scroll, kGlobeRowOffset);
    scroll = static_cast<std::int16_t>(scroll > 2 ? scroll - 2
                                                  : globe.texture_width());
  }
}
BENCHMARK(BM_DrawGlobe);

void BM_FadeStep(benchmark::State& state) {
  Machine machine;
  machine.pictures.LoadPicture("TREEPIC.IMG");
  const PaletteTable full = machine.palette.Palette();
  machine.palette.set_fade_stage(1);
  int steps = 0;
  for (auto _ : state) {
    machine.palette.OnTick();
    if (++steps == 63) {
      state.PauseTiming();
      machine.palette.Palette() = full;
      steps = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FadeStep);

void BM_DacToPixels(benchmark::State& state) {
  Machine machine;
  machine.pictures.LoadPicture("TREEPIC.IMG");
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PaletteToPixels(machine.platform.dac(), kArgbPixels));
  }
}
BENCHMARK(BM_DacToPixels);

// A whole frame into 32-bit texels at scale x scale, in the default look.
void BM_PageToPixels(benchmark::State& state) {
  Machine machine;
  machine.pictures.LoadPicture("TREEPIC.IMG");
  const int scale = static_cast<int>(state.range(0));
  const PictureSize size{kScreenWidth * scale, kScreenHeight * scale};
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(kPageSize) *
                                    scale * scale);
  const IndexedPicture picture = PictureOf(*machine.pictures.PictureBuffer());
  const std::unique_ptr<Look> look = MakeLook(kDefaultLook);
  for (auto _ : state) {
    DrawPicture(*look, picture, machine.platform.dac(), kArgbPixels,
                WholePicture(picture.size),
                PixelTarget{texels.data(), size.width * 4, size});
    benchmark::DoNotOptimize(texels.data());
  }
}
BENCHMARK(BM_PageToPixels)->Arg(1)->Arg(4);

// The render's 4:3 enlargement to RGB, 640x480.
void BM_ScaleToRgb(benchmark::State& state) {
  Machine machine;
  machine.pictures.LoadPicture("TREEPIC.IMG");
  const OutputSize size(2);
  const RgbPalette palette = ExpandPalette(machine.platform.dac());
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size.width()) *
                                size.height() * 3);
  const Page& pixels = *machine.pictures.PictureBuffer();
  for (auto _ : state) {
    ScaleToRgb(pixels, palette, size, rgb);
    benchmark::DoNotOptimize(rgb.data());
  }
}
BENCHMARK(BM_ScaleToRgb);

}  // namespace
}  // namespace yule
