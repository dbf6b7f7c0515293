#include "scenes2d/pen_trail.h"

#include <cmath>
#include <numbers>

#include "platform/portable_trig.h"

namespace yule {
namespace {

constexpr PenPoint kStartPoint{26, 147};
// The path's frame sits this far from the screen's.
constexpr int kShiftX = -25;
constexpr int kShiftY = 42;
constexpr int kStepWait = 10;
constexpr int kRiseWait = 20;
constexpr std::uint8_t kMiddleColour = 253;
constexpr std::uint8_t kErase = 0;

struct MarkLine {
  PenPoint from;
  PenPoint to;
  std::uint8_t colour;
};

// Covers the joint of the rise and the right loop, where the pen's own
// segments are left out.
constexpr MarkLine kMarkLines[] = {{{168, 95}, {173, 72}, 251},
                                   {{169, 96}, {173, 73}, 252},
                                   {{170, 97}, {174, 73}, 253},
                                   {{171, 98}, {174, 74}, 254},
                                   {{172, 99}, {175, 74}, 255}};

struct PenColour {
  std::uint8_t entry, red, green, blue;
};

constexpr PenColour kPenColours[] = {{251, 60, 0, 0},
                                     {252, 60, 45, 45},
                                     {253, 60, 0, 0},
                                     {254, 40, 0, 0},
                                     {255, 30, 0, 0}};

double Radians(int degrees) { return degrees * std::numbers::pi / 180.0; }

std::int16_t Trunc(double value) {
  return static_cast<std::int16_t>(std::trunc(value));
}

// Halves go away from zero.
std::int16_t Round(double value) {
  return static_cast<std::int16_t>(std::round(value));
}

std::int16_t I16(int value) { return static_cast<std::int16_t>(value); }

std::uint8_t NextIndex(std::uint8_t index) {
  return index + 1 == PenTrail::kRingSize ? 0 : index + 1;
}

std::uint8_t PreviousIndex(std::uint8_t index) {
  return index == 0 ? PenTrail::kRingSize - 1 : index - 1;
}

}  // namespace

PenTrail::PenTrail(Display& display) : display_(display) {}

void PenTrail::RunPenTrail() {
  InitPenTrail();
  state_ = kWave;
  // No key test after the step that finishes the path.
  do {
    TakeStep();
  } while (state_ != kFinished && !display_.platform.KeyPressed());
}

void PenTrail::InitPenTrail() {
  tail_ = 0;
  head_ = kRingSize - 1;
  angle_ = -180;
  mark_drawn_ = false;
  ring_.fill(kStartPoint);
  PenToHead();
  for (const PenColour& c : kPenColours) {
    display_.palette.SetColor(c.entry, c.red, c.green, c.blue);
  }
}

// The loops turn 4 degrees a step; the rise waits twice as long.
const PenTrail::PieceStep PenTrail::kPieceSteps[kFinished] = {
    {0, kStepWait, &PenTrail::AdvanceWave, &PenTrail::WaveEnded},
    {0, kRiseWait, &PenTrail::AdvanceRiseStep, &PenTrail::RiseEnded},
    {4, kStepWait, &PenTrail::AdvanceRightLoop, &PenTrail::RightLoopEnded},
    {0, kStepWait, &PenTrail::AdvanceBar, &PenTrail::BarEnded},
    {4, kStepWait, &PenTrail::AdvanceLeftLoop, &PenTrail::LeftLoopEnded},
    {0, kStepWait, &PenTrail::AdvanceDrop, &PenTrail::DropEnded},
};

void PenTrail::TakeStep() {
  if (state_ < kWave || state_ >= kFinished) return;
  const PieceStep& step = kPieceSteps[state_];
  angle_ = I16(angle_ + step.turn);
  PenStep();
  display_.platform.Delay(step.wait);
  (this->*step.advance)();
  if ((this->*step.ended)()) state_ = I16(state_ + 1);
}

void PenTrail::AdvanceRiseStep() {
  AdvanceRise();
  // The first step adds two points; the segment between them is never
  // drawn.
  if (!rise_started_) {
    rise_started_ = true;
    AdvanceRise();
  }
}

bool PenTrail::WaveEnded() {
  if (pen_x_ != 165 || pen_y_ != 147) return false;
  pen_x_ = 168;
  rise_started_ = false;
  return true;
}

bool PenTrail::RiseEnded() { return pen_x_ > 175; }

bool PenTrail::RightLoopEnded() {
  if (angle_ <= 90) return false;
  angle_ = 90;
  PenToHead();
  bar_start_ = pen_x_;
  return true;
}

bool PenTrail::BarEnded() { return ring_[head_].x <= bar_start_ - 35; }

bool PenTrail::LeftLoopEnded() {
  if (angle_ <= 360) return false;
  PenToHead();
  return true;
}

bool PenTrail::DropEnded() { return pen_x_ > 190; }

void PenTrail::PenToHead() {
  pen_x_ = ring_[head_].x;
  pen_y_ = ring_[head_].y;
}

void PenTrail::PenLine(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                       std::int16_t y2, std::uint8_t colour) {
  display_.screen.DrawLine(I16(x1 + kShiftX), I16(y1 + kShiftY),
                           I16(x2 + kShiftX), I16(y2 + kShiftY), colour);
}

void PenTrail::PenSegment(std::int16_t x1, std::int16_t y1, std::int16_t x2,
                          std::int16_t y2, bool draw) {
  if (!draw) {
    // Always the vertical pen: only the wave is ever erased, and it was
    // drawn vertically.
    for (int k = -2; k <= 2; ++k) {
      PenLine(x1, I16(y1 + k), x2, I16(y2 + k), kErase);
    }
    return;
  }
  if (x2 >= 165 && x2 <= 176 && y2 >= 77 && y2 <= 98) {
    if (!mark_drawn_) {
      PenMark();
      mark_drawn_ = true;
    }
    return;
  }
  if (state_ == kRise) {
    x2 = I16(x2 + 1);
    y2 = I16(y2 + 1);
  }
  const bool diagonal = state_ == kRise || state_ == kDrop;
  for (int k = -2; k <= 2; ++k) {
    const int dx = diagonal ? k : 0;
    PenLine(I16(x1 + dx), I16(y1 + k), I16(x2 + dx), I16(y2 + k),
            static_cast<std::uint8_t>(kMiddleColour + k));
  }
}

void PenTrail::PenMark() {
  for (const MarkLine& line : kMarkLines) {
    PenLine(line.from.x, line.from.y, line.to.x, line.to.y, line.colour);
  }
}

void PenTrail::PenStep() {
  const PenPoint& oldest = ring_[tail_];
  const PenPoint& second_oldest = ring_[NextIndex(tail_)];
  PenSegment(second_oldest.x, second_oldest.y, oldest.x, oldest.y, false);
  const PenPoint& newest = ring_[head_];
  const PenPoint& second_newest = ring_[PreviousIndex(head_)];
  PenSegment(newest.x, newest.y, second_newest.x, second_newest.y, true);
}

PenPoint& PenTrail::NextSlot() {
  tail_ = NextIndex(tail_);
  head_ = NextIndex(head_);
  return ring_[head_];
}

void PenTrail::AdvanceWave() {
  const std::int16_t x = I16(pen_x_ + 1);
  const std::int16_t y = I16(150 + Trunc(4 * PortableSin(Radians(8 * x))));
  NextSlot() = {x, y};
  pen_x_ = x;
  pen_y_ = y;
}

void PenTrail::AdvanceRise() {
  const std::int16_t d = I16(pen_x_ - 167);
  const std::int16_t y = I16(147 - I16(d * d));
  NextSlot() = {I16(pen_x_ - 4), y};
  pen_x_ = I16(pen_x_ + 1);
  pen_y_ = y;
}

void PenTrail::AdvanceRightLoop() {
  const double a = Radians(angle_);
  NextSlot() = {I16(192 + Round(20 * PortableCos(a))),
                I16(83 + Round(20 * PortableSin(a)))};
}

void PenTrail::AdvanceBar() {
  NextSlot() = {I16(pen_x_ - 1), pen_y_};
  pen_x_ = I16(pen_x_ - 1);
}

void PenTrail::AdvanceLeftLoop() {
  const double a = Radians(angle_);
  NextSlot() = {I16(160 + Round(20 * PortableCos(a))),
                I16(83 + Round(20 * PortableSin(a)))};
}

void PenTrail::AdvanceDrop() {
  const int d = pen_x_ - 175;
  NextSlot() = {I16(pen_x_ + 1), I16(pen_y_ + Trunc(d * std::sqrt(d)))};
  pen_x_ = I16(pen_x_ + 1);
}

}  // namespace yule
