#include "render/gif_sink.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace yule {
namespace {

constexpr std::int64_t kMinDelay = 2;
constexpr std::int64_t kMaxDelay = 65535;  // the field's 16 bits
constexpr Nanos kCentisecond = 10 * kMillisecond;

bool SameColour(const PaletteTable& a, std::uint8_t ia, const PaletteTable& b,
                std::uint8_t ib) {
  return std::memcmp(&a[ia * 3], &b[ib * 3], 3) == 0;
}

// The rectangle [x0, x1) x [y0, y1) of pixels whose colour differs; empty
// (x1 == 0) when the two look alike.
struct Rect {
  int x0 = kScreenWidth, y0 = kScreenHeight, x1 = 0, y1 = 0;
};

Rect ChangedRect(const Page& old_pixels, const PaletteTable& old_dac,
                 const Page& new_pixels, const PaletteTable& new_dac) {
  Rect rect;
  const bool same_dac = old_dac == new_dac;
  for (int y = 0; y < kScreenHeight; ++y) {
    const std::uint8_t* a = old_pixels.data() + y * kScreenWidth;
    const std::uint8_t* b = new_pixels.data() + y * kScreenWidth;
    if (same_dac && std::memcmp(a, b, kScreenWidth) == 0) continue;
    for (int x = 0; x < kScreenWidth; ++x) {
      if (a[x] == b[x] && same_dac) continue;
      if (SameColour(old_dac, a[x], new_dac, b[x])) continue;
      rect.x0 = std::min(rect.x0, x);
      rect.x1 = std::max(rect.x1, x + 1);
      rect.y0 = std::min(rect.y0, y);
      rect.y1 = std::max(rect.y1, y + 1);
    }
  }
  return rect;
}

}  // namespace

GifSink::GifSink(const std::filesystem::path& path, Nanos origin)
    : path_(path), origin_(origin), line_(kOutputWidth) {
  int error = 0;
  gif_ = EGifOpenFileName(path.c_str(), false, &error);
  if (gif_ == nullptr) {
    throw RenderError{path.string() +
                      ": cannot create: " + GifErrorString(error)};
  }
  EGifSetGifVersion(gif_, true);
  Check(EGifPutScreenDesc(gif_, kOutputWidth, kOutputHeight, 8, 0, nullptr),
        "screen");
}

GifSink::~GifSink() {
  if (gif_ != nullptr) EGifCloseFile(gif_, nullptr);
}

std::int64_t GifSink::Centis(Nanos time) const {
  return (time - origin_ + kCentisecond / 2) / kCentisecond;
}

void GifSink::Write(const Frame& frame, std::string_view) {
  if (!frame.changed) return;
  if (has_pending_ &&
      ChangedRect(pending_->pixels, pending_->dac, frame.pixels, frame.dac)
              .x1 == 0) {
    return;
  }
  const std::int64_t start = has_pending_ ? Centis(frame.time) : 0;
  if (has_pending_ && start - pending_start_ >= kMinDelay) {
    Emit(start - pending_start_);
    pending_start_ = start;
  }
  // Closer than the shortest delay: the later picture takes the place.
  pending_->pixels = frame.pixels;
  pending_->dac = frame.dac;
  has_pending_ = true;
}

void GifSink::Finish(Nanos end) {
  if (has_pending_) {
    Emit(std::max<std::int64_t>(Centis(end) - pending_start_, 1));
    has_pending_ = false;
  }
  int error = 0;
  GifFileType* gif = gif_;
  gif_ = nullptr;
  if (EGifCloseFile(gif, &error) != GIF_OK) {
    throw RenderError{path_.string() +
                      ": cannot write: " + GifErrorString(error)};
  }
}

void GifSink::Emit(std::int64_t delay) {
  Rect rect{0, 0, kScreenWidth, kScreenHeight};
  if (has_shown_) {
    rect = ChangedRect(shown_->pixels, shown_->dac, pending_->pixels,
                       pending_->dac);
    // Merging can lead back to what is shown: a one-pixel frame keeps time.
    if (rect.x1 == 0) rect = {0, 0, 1, 1};
  }
  PutImage(*pending_, rect.x0, rect.y0, rect.x1, rect.y1,
           std::min(delay, kMaxDelay));
  // Longer than one delay can say: repeat one unchanged pixel.
  for (delay -= kMaxDelay; delay > 0; delay -= kMaxDelay) {
    PutImage(*pending_, 0, 0, 1, 1, std::min(delay, kMaxDelay));
  }
  std::swap(shown_, pending_);
  has_shown_ = true;
}

void GifSink::PutImage(const Look& look, int x0, int y0, int x1, int y1,
                       std::int64_t delay) {
  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;
  control.UserInputFlag = false;
  control.DelayTime = static_cast<int>(delay);
  control.TransparentColor = NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const std::size_t length = EGifGCBToExtension(&control, extension);
  Check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length),
                         extension),
        "frame delay");

  const RgbPalette rgb = ExpandPalette(look.dac);
  GifColorType colours[256];
  for (int i = 0; i < 256; ++i) {
    colours[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
  }
  ColorMapObject* map = GifMakeMapObject(256, colours);
  if (map == nullptr) throw RenderError{path_.string() + ": out of memory"};
  const int top = FirstOutputRow(y0);
  const int bottom = FirstOutputRow(y1);
  const int result = EGifPutImageDesc(gif_, 2 * x0, top, 2 * (x1 - x0),
                                      bottom - top, false, map);
  GifFreeMapObject(map);
  Check(result, "frame");
  const int width = 2 * (x1 - x0);
  for (int r = top; r < bottom; ++r) {
    DoubleRow(look.pixels, SourceRow(r), x0, x1, line_);
    Check(EGifPutLine(gif_, line_.data(), width), "pixels");
  }
  ++frames_;
}

void GifSink::Check(int result, const char* what) {
  if (result == GIF_OK) return;
  throw RenderError{path_.string() + ": cannot write the " + what + ": " +
                    GifErrorString(gif_->Error)};
}

}  // namespace yule
