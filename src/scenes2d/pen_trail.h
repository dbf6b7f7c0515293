#ifndef YULE_SCENES2D_PEN_TRAIL_H_
#define YULE_SCENES2D_PEN_TRAIL_H_

#include <array>
#include <cstdint>

#include "display/display.h"

namespace yule {

// A point of the pen's path, in the path's own frame.
struct PenPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const PenPoint&, const PenPoint&) = default;
};

// The red ribbon drawn along its six-piece path, ending in a bow. Only the
// newest 193 points are kept, so the tail is wiped away as the head moves.
class PenTrail {
 public:
  static constexpr int kRingSize = 193;
  // The pieces of the path in drawing order; the pen's state is the piece
  // it draws, kFinished after the last.
  enum Piece : std::int16_t {
    kWave,
    kRise,
    kRightLoop,
    kBar,
    kLeftLoop,
    kDrop,
    kFinished
  };

  explicit PenTrail(Display& display);

  // The whole scene, drawn straight onto the screen; returns when the path is
  // complete or a key is waiting, which it leaves unread.
  void RunPenTrail();

  void InitPenTrail();
  // One step of the current piece: its turn, PenStep, the wait, the advance
  // and the end test.
  void TakeStep();

  void PenLine(std::int16_t x1, std::int16_t y1, std::int16_t x2,
               std::int16_t y2, std::uint8_t colour);
  // (x1, y1) is the newer point; the older point itself is left out.
  void PenSegment(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                  std::int16_t y2, bool draw);
  void PenMark();
  void PenStep();

  void AdvanceWave();
  void AdvanceRise();
  void AdvanceRightLoop();
  void AdvanceBar();
  void AdvanceLeftLoop();
  void AdvanceDrop();

  const std::array<PenPoint, kRingSize>& PenRing() const { return ring_; }
  std::uint8_t PenHead() const { return head_; }
  std::uint8_t PenTail() const { return tail_; }
  std::int16_t PenX() const { return pen_x_; }
  std::int16_t PenY() const { return pen_y_; }
  std::int16_t PenState() const { return state_; }
  std::int16_t PenAngle() const { return angle_; }
  std::int16_t PenBarStart() const { return bar_start_; }
  bool PenMarkDrawn() const { return mark_drawn_; }

 private:
  // One piece's step: the angle's turn before it, the wait after PenStep,
  // the advance, and the end test, which sets up the next piece.
  struct PieceStep {
    std::int16_t turn;
    int wait;
    void (PenTrail::*advance)();
    bool (PenTrail::*ended)();
  };
  static const PieceStep kPieceSteps[kFinished];

  void AdvanceRiseStep();
  bool WaveEnded();
  bool RiseEnded();
  bool RightLoopEnded();
  bool BarEnded();
  bool LeftLoopEnded();
  bool DropEnded();
  // Moves the pen to the newest point of the ring.
  void PenToHead();

  // Moves both indices on and returns the slot of the new head.
  PenPoint& NextSlot();

  Display& display_;
  std::array<PenPoint, kRingSize> ring_{};
  std::uint8_t head_ = kRingSize - 1;
  std::uint8_t tail_ = 0;
  std::int16_t pen_x_ = 0;
  std::int16_t pen_y_ = 0;
  std::int16_t state_ = kWave;
  std::int16_t angle_ = -180;
  std::int16_t bar_start_ = 0;
  bool rise_started_ = false;
  bool mark_drawn_ = false;
};

}  // namespace yule

#endif  // YULE_SCENES2D_PEN_TRAIL_H_
