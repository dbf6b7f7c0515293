#ifndef YULE_DISPLAY_PALETTE_UNIT_H_
#define YULE_DISPLAY_PALETTE_UNIT_H_

#include <cstdint>

#include "platform/platform.h"
#include "platform/types.h"

namespace yule {

// The program's only copy of the display palette, the ways to bring it to
// the DAC, and the two fades. As a timer handler it is TimerFade.
class PaletteUnit : public TimerHandler {
 public:
  // The entry that TimerFade never dims: the swinging outline's colour.
  static constexpr int kSparedEntry = 250;

  explicit PaletteUnit(Platform& platform);
  PaletteUnit(const PaletteUnit&) = delete;
  PaletteUnit& operator=(const PaletteUnit&) = delete;

  PaletteTable& Palette() { return palette_; }
  const PaletteTable& Palette() const { return palette_; }

  void UploadPalette();
  void SetColor(std::uint8_t index, std::uint8_t red, std::uint8_t green,
                std::uint8_t blue);
  void InstallTimerFade();
  void RemoveTimerFade();
  void FadeToBlack();

  std::uint16_t fade_stage() const { return fade_stage_; }
  void set_fade_stage(std::uint16_t stage) { fade_stage_ = stage; }

  // TimerFade itself.
  void OnTick() override;

 private:
  Platform& platform_;
  PaletteTable palette_{};
  std::uint16_t fade_stage_ = 0;
  TimerHandler* saved_handler_ = nullptr;
};

}  // namespace yule

#endif  // YULE_DISPLAY_PALETTE_UNIT_H_
