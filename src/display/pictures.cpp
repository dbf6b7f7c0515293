#include "display/pictures.h"

#include <cmath>
#include <memory>

#include "platform/halt.h"

namespace yule {
namespace {

constexpr int kWhiteEntry = 255;
constexpr std::uint8_t kWhite = 63;
// Columns written per row: the sampling step comes before every sample, so
// the 320th column has no sample of its own and keeps what it showed.
constexpr int kZoomColumns = kScreenWidth - 1;

// Frees PictureBuffer when the zoom ends, whichever way it ends.
class FreeOnExit {
 public:
  explicit FreeOnExit(Block& block) : block_(block) {}
  FreeOnExit(const FreeOnExit&) = delete;
  FreeOnExit& operator=(const FreeOnExit&) = delete;
  ~FreeOnExit() { block_.reset(); }

 private:
  Block& block_;
};

}  // namespace

Pictures::Pictures(Platform& platform, Screen& screen, PaletteUnit& palette)
    : platform_(platform), screen_(screen), palette_(palette) {}

void Pictures::LoadPicture(std::string_view file_name) {
  // The block comes before the file, so a full heap is reported as such even
  // when the file is missing too.
  picture_ = platform_.AllocateBlock();
  std::unique_ptr<DosFile> file = platform_.OpenOrHalt(file_name);
  PaletteTable& palette = palette_.Palette();
  platform_.ReadOrHalt(*file, palette);
  for (int c = 0; c < 3; ++c) palette[kWhiteEntry * 3 + c] = kWhite;
  palette_.UploadPalette();
  platform_.ReadOrHalt(*file, *picture_);
}

void Pictures::CaptureScreen() {
  picture_ = platform_.AllocateBlock();
  screen_.CopyPage(*picture_, platform_.VideoMemory());
}

void Pictures::ZoomIn(std::int16_t x, std::int16_t y, std::int16_t size,
                      std::uint8_t steps, std::uint8_t delay) {
  FreeOnExit free_picture(picture_);
  // Floating-point division by zero is a run-time error on the machine, not
  // an infinity.
  if (size == 0) platform_.RuntimeError(kDivisionByZero, "");
  const double height = 200.0 / (320.0 / size);
  const int tx2 = x + size;
  const int ty2 = static_cast<int>(std::trunc(y + height));
  for (int i = 0; i < steps; ++i) {
    if (platform_.KeyPressed()) break;
    const int x1 = x * i / steps;
    const int y1 = y * i / steps;
    const int x2 = tx2 + (steps - i) * (319 - tx2) / steps;
    const int y2 = ty2 + (steps - i) * (199 - ty2) / steps;
    ZoomFrame(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
              static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2));
    platform_.Delay(delay);
  }
}

void Pictures::ZoomFrame(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                         std::int16_t y2) {
  if (!picture_) return;
  if (zoom_frame_observer_) zoom_frame_observer_(ZoomRect{x1, y1, x2, y2});
  // Positions in 1/64 pixel, as 16-bit words: they wrap as the machine's
  // registers do, and a sample that falls outside the picture is dropped.
  const auto sx = static_cast<std::uint16_t>((x2 - x1) * 64 / 319);
  const auto sy = static_cast<std::uint16_t>((y2 - y1) * 64 / 199);
  const auto fx_start = static_cast<std::uint16_t>(64 * x1);
  auto fy = static_cast<std::uint16_t>(64 * y1);
  const std::uint8_t* source = picture_->data();
  std::uint8_t* screen = platform_.VideoMemory().data();
  for (int r = 0; r < kScreenHeight; ++r) {
    const int source_row = fy >> 6;
    if (source_row < kScreenHeight) {
      const std::uint8_t* row = source + kScreenWidth * source_row;
      std::uint8_t* out = screen + kScreenWidth * r;
      std::uint16_t fx = fx_start;
      for (int c = 0; c < kZoomColumns; ++c) {
        fx = static_cast<std::uint16_t>(fx + sx);
        const int source_column = fx >> 6;
        if (source_column < kScreenWidth) out[c] = row[source_column];
      }
    }
    fy = static_cast<std::uint16_t>(fy + sy);
  }
  platform_.ChargePagePass();
}

}  // namespace yule
