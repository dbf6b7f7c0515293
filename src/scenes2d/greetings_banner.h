#ifndef YULE_SCENES2D_GREETINGS_BANNER_H_
#define YULE_SCENES2D_GREETINGS_BANNER_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "display/display.h"
#include "names/title_limits.h"

namespace yule {

// The golden banner that sags and rises while its stripes cycle.
class GreetingsBanner {
 public:
  static constexpr std::uint8_t kTextColour = 4;
  static constexpr std::uint8_t kOutlineColour = 127;
  static constexpr std::size_t kMaxTextLength = kBannerTitleLimit;

  explicit GreetingsBanner(Display& display);

  // The whole scene on pages of its own: 50 frames, or fewer when a key is
  // waiting, which it leaves unread.
  void RunGreetingsBanner();

  void SetBannerPalette();
  // The gradient entry of a pixel: 129..192, constant along x + y.
  static std::uint8_t BannerColour(std::int16_t x, std::int16_t y);
  void BannerColumn(std::int16_t x, std::int16_t y_top, std::int16_t y_bottom);
  // Ribbon, ends and text of one frame into DrawPage; the middle hangs
  // sag - 1 pixels below the ends.
  void DrawBanner(std::uint8_t sag);
  void DrawBannerText(std::string_view text, std::int16_t x0, std::int16_t y0,
                      std::int16_t x_right, std::uint8_t colour,
                      std::uint8_t sag);
  // Entry j takes the old colour of first + ((j + shift) mod (last - first +
  // 1)), then the palette is uploaded.
  void CyclePalette(std::int16_t first, std::int16_t last, std::int16_t shift);

  const std::string& BannerText() const { return banner_text_; }
  // At most kMaxTextLength bytes, each drawn as its glyph.
  void SetBannerText(std::string text) { banner_text_ = std::move(text); }
  std::uint8_t BannerSag() const { return sag_; }
  bool BannerGrowing() const { return growing_; }
  std::uint8_t BannerReversals() const { return reversals_; }

 private:
  Display& display_;
  std::string banner_text_ = kShowBannerTitle;
  std::uint8_t sag_ = 1;
  bool growing_ = true;
  std::uint8_t reversals_ = 0;
};

}  // namespace yule

#endif  // YULE_SCENES2D_GREETINGS_BANNER_H_
