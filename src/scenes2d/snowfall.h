#ifndef YULE_SCENES2D_SNOWFALL_H_
#define YULE_SCENES2D_SNOWFALL_H_

#include <array>
#include <cstdint>

#include "display/display.h"
#include "platform/platform.h"
#include "platform/types.h"

namespace yule {

// One snowflake: its pixel, and what each frame subtracts from x (drift to the
// left) and adds to y (fall).
struct Flake {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t dx = 0;
  std::int16_t dy = 0;
};

// The snow that falls from the timer tick over BackgroundPage and piles up
// into a heap at the bottom of the screen. While hooked, the tick handler owns
// DrawPage, Plot, FlipPage and the random generator; the main line only
// writes BackgroundPage.
class Snowfall : public TimerHandler {
 public:
  static constexpr int kFlakeCount = 900;
  static constexpr std::uint8_t kHeapBottom = kScreenHeight - 1;
  static constexpr std::uint8_t kFlakeColour = 15;
  // Surface greys: both neighbours lower, one lower, none lower.
  static constexpr std::uint8_t kSurfaceBothLower = 252;
  static constexpr std::uint8_t kSurfaceOneLower = 253;
  static constexpr std::uint8_t kSurfaceFlat = 254;

  using Flakes = std::array<Flake, kFlakeCount>;
  // Per column, the row of the heap's topmost pixel (199: one pixel high).
  using SnowHeap = std::array<std::uint8_t, kScreenWidth>;

  explicit Snowfall(Display& display);
  Snowfall(const Snowfall&) = delete;
  Snowfall& operator=(const Snowfall&) = delete;

  // Once at start-up; the heap then only grows, across every later run.
  void InitSnowHeap();
  void InitSnow();
  // Hooks SnowTick onto the timer vector; the pages must be open. A second
  // call while hooked does nothing, so the saved vector never holds SnowTick.
  void StartSnow();
  // Puts the saved vector back; does nothing when not hooked.
  void StopSnow();
  bool hooked() const { return hooked_; }

  // SnowTick: the previous handler first, then one frame.
  void OnTick() override;
  // Builds and flips one frame. Only SnowTick calls it in the show; tests
  // call it to step the snow one frame at a time.
  void SnowFrame();

  // The snow's state, reachable so that tests can set up exact cases.
  Flakes& flakes() { return flakes_; }
  SnowHeap& snow_heap() { return snow_heap_; }

 private:
  void PlaceAtTop(Flake& flake);
  void DrawHeap();
  void MoveFlakes();
  void DrawAndSettleFlakes();
  void Settle(int x);

  Display& display_;
  Flakes flakes_{};
  SnowHeap snow_heap_{};
  TimerHandler* saved_vector_ = nullptr;
  bool hooked_ = false;
};

}  // namespace yule

#endif  // YULE_SCENES2D_SNOWFALL_H_
