#ifndef YULE_DISPLAY_SCREEN_H_
#define YULE_DISPLAY_SCREEN_H_

#include <array>
#include <cstdint>

#include "platform/heap.h"
#include "platform/platform.h"
#include "platform/types.h"

namespace yule {

// The drawing layer: the screen, the three off-screen pages and the
// primitives. Pixels outside the page are dropped, never written elsewhere.
class Screen {
 public:
  using Plotter = void (Screen::*)(std::int16_t x, std::int16_t y,
                                   std::uint8_t colour);

  explicit Screen(Platform& platform);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void InitDisplay();
  void EnterGraphicsMode();
  void OpenPages();
  void ClosePages();
  bool pages_open() const { return pages_open_; }

  void PlotToDraw(std::int16_t x, std::int16_t y, std::uint8_t colour);
  void PlotToBackground(std::int16_t x, std::int16_t y, std::uint8_t colour);
  void Plot(std::int16_t x, std::int16_t y, std::uint8_t colour) {
    (this->*plot_)(x, y, colour);
  }
  void SetPlot(Plotter plotter) { plot_ = plotter; }
  Plotter plot() const { return plot_; }

  void HLine(std::int16_t x1, std::int16_t x2, std::int16_t y,
             std::uint8_t colour);
  void VLine(std::int16_t y1, std::int16_t y2, std::int16_t x,
             std::uint8_t colour);
  void DrawLine(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                std::int16_t y2, std::uint8_t colour);
  void FillRect(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                std::int16_t y2, std::uint8_t colour);
  void ClearDrawPage();
  void FlipPage();

  // The page drawn into: VideoMemory while the pages are closed.
  Page& DrawPage() { return *draw_page_; }
  // Valid only while the pages are open.
  Page& BackgroundPage() { return *background_; }
  Page& VideoMemory() { return platform_.VideoMemory(); }

  // Whole-page passes, each charged as such on the machine's clock.
  void CopyPage(Page& to, const Page& from);
  void FillPage(Page& page, std::uint8_t colour);

  // Two-pixel units that the last FlipPage wrote to the screen.
  int last_flip_writes() const { return last_flip_writes_; }

 private:
  Platform& platform_;
  std::array<std::uint16_t, kScreenHeight> row_offset_{};
  Plotter plot_ = &Screen::PlotToDraw;
  bool pages_open_ = false;
  Page* draw_page_ = nullptr;
  Block draw_block_;
  Block copy_block_;
  Block background_;
  int last_flip_writes_ = 0;
};

}  // namespace yule

#endif  // YULE_DISPLAY_SCREEN_H_
