#include "scenes2d/greetings_banner.h"

namespace yule {
namespace {

constexpr std::int16_t kTop = 45;
constexpr std::int16_t kBottom = 70;
constexpr std::int16_t kMiddle = 160;
constexpr int kReversalsToEnd = 5;
constexpr std::uint8_t kMaxSag = 10;

std::int16_t I16(int value) { return static_cast<std::int16_t>(value); }

// The number of l in 1 .. sag - 1 that pass the test.
template <typename Test>
int CountSteps(int sag, Test test) {
  int count = 0;
  for (int l = 1; l < sag; ++l) {
    if (test(l)) ++count;
  }
  return count;
}

}  // namespace

GreetingsBanner::GreetingsBanner(Display& display) : display_(display) {}

void GreetingsBanner::RunGreetingsBanner() {
  Screen& screen = display_.screen;
  display_.palette.SetColor(kTextColour, 63, 0, 0);
  display_.font.LoadFont("medieval.fnt");
  SetBannerPalette();
  screen.OpenPages();
  sag_ = 1;
  growing_ = true;
  reversals_ = 0;
  do {
    screen.CopyPage(screen.DrawPage(), screen.BackgroundPage());
    DrawBanner(sag_);
    CyclePalette(128, 192, -2);
    screen.FlipPage();
    sag_ = growing_ ? sag_ + 1 : sag_ - 1;
    if (sag_ > kMaxSag) {
      growing_ = false;
      ++reversals_;
    }
    if (sag_ < 2) {
      growing_ = true;
      ++reversals_;
    }
  } while (!display_.platform.KeyPressed() && reversals_ != kReversalsToEnd);
  screen.ClosePages();
}

void GreetingsBanner::SetBannerPalette() {
  PaletteUnit& palette = display_.palette;
  palette.SetColor(kOutlineColour, 32, 32, 0);
  // A triangle ramp over 129..192, brightest at 160 and 161.
  for (int i = 1; i <= 32; ++i) {
    const auto level = static_cast<std::uint8_t>(i);
    palette.SetColor(static_cast<std::uint8_t>(128 + i), level, level, 0);
    palette.SetColor(static_cast<std::uint8_t>(193 - i), level, level, 0);
  }
}

std::uint8_t GreetingsBanner::BannerColour(std::int16_t x, std::int16_t y) {
  const int m = ((x + y - 1) % 64 + 64) % 64 + 1;
  return static_cast<std::uint8_t>(128 + m);
}

void GreetingsBanner::BannerColumn(std::int16_t x, std::int16_t y_top,
                                   std::int16_t y_bottom) {
  for (int y = y_top; y <= y_bottom; ++y) {
    display_.screen.Plot(x, I16(y), BannerColour(x, I16(y)));
  }
}

void GreetingsBanner::DrawBanner(std::uint8_t sag) {
  // A sag of 0 would divide by zero below; it hangs flat like 1.
  if (sag == 0) sag = 1;
  Screen& screen = display_.screen;
  const int h = 10 * static_cast<int>(banner_text_.size()) / 2;
  const int left = kMiddle - h - 5;
  const int right = kMiddle + h + 5;

  // The swallow-tailed ends, notched towards row 66.
  for (int i = 1; i <= 8; ++i) {
    screen.HLine(I16(left - 11 + i), I16(left + 5), I16(58 + i),
                 kOutlineColour);
    screen.HLine(I16(left - 11 + i), I16(left + 5), I16(74 - i),
                 kOutlineColour);
    screen.HLine(I16(right - 5), I16(right + 11 - i), I16(58 + i),
                 kOutlineColour);
    screen.HLine(I16(right - 5), I16(right + 11 - i), I16(74 - i),
                 kOutlineColour);
  }

  // The body, stepped down towards the middle; the right half mirrors the
  // left half's shape.
  const int q = (kMiddle - left) / sag;
  for (int x = left + 1; x <= kMiddle; ++x) {
    const int s = CountSteps(sag, [&](int l) { return left + l * q <= x; });
    const std::int16_t t = I16(kTop + s);
    const std::int16_t b = I16(kBottom + s);
    const std::int16_t mirror = I16(320 - x);
    BannerColumn(I16(x), t, b);
    BannerColumn(mirror, t, b);
    screen.Plot(I16(x), t, kOutlineColour);
    screen.Plot(I16(x), b, kOutlineColour);
    screen.Plot(mirror, t, kOutlineColour);
    screen.Plot(mirror, b, kOutlineColour);
  }

  screen.DrawLine(I16(left), kTop, I16(left), kBottom, kOutlineColour);
  screen.DrawLine(I16(320 - left), kTop, I16(320 - left), kBottom,
                  kOutlineColour);
  DrawBannerText(banner_text_, I16(left + 5), I16(kTop + 5), I16(right - 5),
                 kTextColour, sag);
}

void GreetingsBanner::DrawBannerText(std::string_view text, std::int16_t x0,
                                     std::int16_t y0, std::int16_t x_right,
                                     std::uint8_t colour, std::uint8_t sag) {
  if (sag == 0) sag = 1;
  const Font& font = display_.font;
  // The text's own staircase, counted from its ends rather than the ribbon's.
  const int left_step = (kMiddle - x0) / sag;
  const int right_step = (x_right - kMiddle) / sag;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    for (int k = 0; k < 8; ++k) {
      const int px = x0 + static_cast<int>(i) * Font::kAdvance + k;
      const int s =
          px < kMiddle
              ? CountSteps(sag, [&](int l) { return px >= x0 + l * left_step; })
              : CountSteps(
                    sag, [&](int l) { return px <= x_right - l * right_step; });
      for (int r = 0; r < 16; ++r) {
        if (font.Row(code, r) & (0x80 >> k)) {
          display_.screen.Plot(I16(px), I16(y0 + s + r), colour);
        }
      }
    }
  }
}

void GreetingsBanner::CyclePalette(std::int16_t first, std::int16_t last,
                                   std::int16_t shift) {
  PaletteTable& palette = display_.palette.Palette();
  const PaletteTable copy = palette;
  const int count = last - first + 1;
  for (int j = first; count > 0 && j <= last; ++j) {
    // The shift goes onto j itself, not onto j - first: (128, 192, -2)
    // moves the ramp four entries a call, not two.
    const int from = first + (j + shift) % count;
    // Ranges reaching past the table rotate only what lies inside it.
    if (j < 0 || j > 255 || from < 0 || from > 255) continue;
    for (int c = 0; c < 3; ++c) palette[j * 3 + c] = copy[from * 3 + c];
  }
  display_.palette.UploadPalette();
}

}  // namespace yule
