#include "display/screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace yule {
namespace {

// Whether each of the four two-pixel units of an eight-byte block has a
// differing byte: the bytes of each unit or'ed into one, and each of those
// nonzero (adding 0xFF to it carries into the byte above).
bool AllUnitsDiffer(std::uint64_t diff) {
  constexpr std::uint64_t kLow = 0x00FF00FF00FF00FFull;
  constexpr std::uint64_t kCarry = 0x0100010001000100ull;
  const std::uint64_t units = (diff | diff >> 8) & kLow;
  return ((units + kLow) & kCarry) == kCarry;
}

bool OnPage(int x, int y) {
  return x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
}

}  // namespace

Screen::Screen(Platform& platform) : platform_(platform) {}

void Screen::InitDisplay() {
  for (int y = 0; y < kScreenHeight; ++y) {
    row_offset_[y] = static_cast<std::uint16_t>(y * kScreenWidth);
  }
  plot_ = &Screen::PlotToDraw;
}

void Screen::EnterGraphicsMode() {
  platform_.SetGraphicsMode();
  draw_page_ = &platform_.VideoMemory();
  pages_open_ = false;
}

void Screen::OpenPages() {
  draw_block_ = platform_.AllocateBlock();
  copy_block_ = platform_.AllocateBlock();
  background_ = platform_.AllocateBlock();
  draw_page_ = draw_block_.get();
  FillPage(*draw_block_, 0);
  CopyPage(*copy_block_, platform_.VideoMemory());
  CopyPage(*background_, platform_.VideoMemory());
  pages_open_ = true;
}

void Screen::ClosePages() {
  draw_block_.reset();
  copy_block_.reset();
  background_.reset();
  draw_page_ = &platform_.VideoMemory();
  pages_open_ = false;
}

void Screen::PlotToDraw(std::int16_t x, std::int16_t y, std::uint8_t colour) {
  if (!OnPage(x, y)) return;
  (*draw_page_)[row_offset_[y] + x] = colour;
}

void Screen::PlotToBackground(std::int16_t x, std::int16_t y,
                              std::uint8_t colour) {
  if (!background_ || !OnPage(x, y)) return;
  (*background_)[kScreenWidth * y + x] = colour;
}

void Screen::HLine(std::int16_t x1, std::int16_t x2, std::int16_t y,
                   std::uint8_t colour) {
  if (y < 0 || y >= kScreenHeight) return;
  int from = std::max<int>(x1, 0);
  int to = std::min<int>(x2, kScreenWidth - 1);
  if (from > to) return;
  std::memset(draw_page_->data() + row_offset_[y] + from, colour,
              to - from + 1);
}

void Screen::VLine(std::int16_t y1, std::int16_t y2, std::int16_t x,
                   std::uint8_t colour) {
  if (x < 0 || x >= kScreenWidth) return;
  int from = std::max<int>(y1, 0);
  int to = std::min<int>(y2, kScreenHeight - 1);
  for (int y = from; y <= to; ++y) (*draw_page_)[row_offset_[y] + x] = colour;
}

void Screen::DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::uint8_t colour) {
  const int sx = x2 >= x1 ? 1 : -1;
  const int sy = y2 >= y1 ? 1 : -1;
  const int ax = std::abs(x2 - x1);
  const int ay = std::abs(y2 - y1);
  const bool x_major = ax >= ay;
  const int major = x_major ? ax : ay;
  const int minor = x_major ? ay : ax;
  const int straight_x = x_major ? sx : 0;
  const int straight_y = x_major ? 0 : sy;
  int e = 2 * minor - major;
  int x = x1;
  int y = y1;
  for (int i = 0; i < major; ++i) {
    Plot(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), colour);
    if (e < 0) {
      x += straight_x;
      y += straight_y;
      e += 2 * minor;
    } else {
      x += sx;
      y += sy;
      e += 2 * minor - 2 * major;
    }
  }
}

void Screen::FillRect(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                      std::int16_t y2, std::uint8_t colour) {
  for (int y = y1; y <= y2; ++y) {
    HLine(x1, x2, static_cast<std::int16_t>(y), colour);
  }
}

void Screen::ClearDrawPage() { FillPage(*draw_page_, 0); }

void Screen::FlipPage() {
  if (!pages_open_) return;
  platform_.WaitRetrace();
  Page& video = platform_.VideoMemory();
  const std::uint8_t* draw = draw_page_->data();
  const std::uint8_t* copy = copy_block_->data();
  int writes = 0;
  // Eight bytes at a time; only a block that differs is walked in units,
  // and one whose four units all differ is written whole.
  for (int block = 0; block < kPageSize; block += 8) {
    std::uint64_t a;
    std::uint64_t b;
    std::memcpy(&a, draw + block, 8);
    std::memcpy(&b, copy + block, 8);
    if (a == b) continue;
    if (AllUnitsDiffer(a ^ b)) {
      std::memcpy(video.data() + block, draw + block, 8);
      writes += 4;
      continue;
    }
    for (int offset = block; offset < block + 8; offset += 2) {
      if (draw[offset] != copy[offset] ||
          draw[offset + 1] != copy[offset + 1]) {
        video[offset] = draw[offset];
        video[offset + 1] = draw[offset + 1];
        ++writes;
      }
    }
  }
  last_flip_writes_ = writes;
  platform_.ChargePagePass();
  std::swap(draw_block_, copy_block_);
  draw_page_ = draw_block_.get();
}

void Screen::CopyPage(Page& to, const Page& from) {
  to = from;
  platform_.ChargePagePass();
}

void Screen::FillPage(Page& page, std::uint8_t colour) {
  page.fill(colour);
  platform_.ChargePagePass();
}

}  // namespace yule
