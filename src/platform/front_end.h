#ifndef YULE_PLATFORM_FRONT_END_H_
#define YULE_PLATFORM_FRONT_END_H_

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace yule {

class Platform;

// A DAC component (6 bits) as an 8-bit colour level.
inline std::uint8_t ExpandComponent(std::uint8_t component) {
  component &= 0x3F;
  return static_cast<std::uint8_t>(component << 2 | component >> 4);
}

// What the display showed at one refresh instant: VideoMemory through the
// DAC, taken when the clock first reached that instant.
struct Frame {
  std::int64_t refresh = 0;  // index of the refresh instant
  Nanos time = 0;            // the instant itself
  const Page& pixels;
  const PaletteTable& dac;  // 6-bit components
  bool changed = true;      // differs from the frame presented before it
};

// The host side of the machine: the window or the headless recorder.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Called at every refresh instant while the graphics mode is on.
  virtual void Present(const Frame& frame) { (void)frame; }
  // Called at every yield point and before every refresh instant. A real-time
  // front end sleeps here until real time reaches the emulated clock, and
  // hands its input to the machine.
  virtual void Sync(Platform& platform) { (void)platform; }
  // The next emulated instant at which Sync will deliver input on its own
  // (a scripted key), so that idle polling can jump there.
  virtual Nanos NextInputTime() const { return kNever; }
  // The mode set: graphics on (true) or the text mode back (false).
  virtual void ModeChanged(bool graphics) { (void)graphics; }
  // The show tells which scene starts now ("tree", "outline", ...).
  virtual void SceneStarted(std::string_view scene, Nanos time) {
    (void)scene;
    (void)time;
  }
};

}  // namespace yule

#endif  // YULE_PLATFORM_FRONT_END_H_
