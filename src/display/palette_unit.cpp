#include "display/palette_unit.h"

namespace yule {

PaletteUnit::PaletteUnit(Platform& platform) : platform_(platform) {}

void PaletteUnit::UploadPalette() {
  // The index, the wait and the 768 components form one DAC sequence that no
  // tick may split: the tick's own upload would set the index anew.
  Platform::TickHold hold(platform_);
  platform_.DacSetWriteIndex(0);
  platform_.WaitRetrace();
  for (std::uint8_t component : palette_) platform_.DacWrite(component);
}

void PaletteUnit::SetColor(std::uint8_t index, std::uint8_t red,
                           std::uint8_t green, std::uint8_t blue) {
  palette_[index * 3] = red;
  palette_[index * 3 + 1] = green;
  palette_[index * 3 + 2] = blue;
  Platform::TickHold hold(platform_);
  platform_.WaitRetrace();
  platform_.DacSetWriteIndex(index);
  platform_.DacWrite(red);
  platform_.DacWrite(green);
  platform_.DacWrite(blue);
}

void PaletteUnit::InstallTimerFade() {
  saved_handler_ = platform_.GetTimerVector();
  platform_.SetTimerVector(this);
}

void PaletteUnit::RemoveTimerFade() {
  platform_.SetTimerVector(saved_handler_);
}

void PaletteUnit::OnTick() {
  if (saved_handler_ != nullptr) saved_handler_->OnTick();
  if (fade_stage_ == 1) {
    for (int entry = 0; entry < 256; ++entry) {
      if (entry == kSparedEntry) continue;
      for (int c = 0; c < 3; ++c) {
        std::uint8_t& component = palette_[entry * 3 + c];
        if (component > 0) --component;
      }
    }
  }
  UploadPalette();
}

void PaletteUnit::FadeToBlack() {
  const PaletteTable saved = palette_;
  for (int level = 63; level >= 0; --level) {
    for (int i = 0; i < 768; ++i) {
      palette_[i] = static_cast<std::uint8_t>(saved[i] * level / 63);
    }
    UploadPalette();
    platform_.Delay(10);
    while (platform_.InRetrace()) {
    }
    platform_.WaitRetrace();
  }
}

}  // namespace yule
