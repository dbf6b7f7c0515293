#ifndef YULE_PLATFORM_FRONT_END_H_
#define YULE_PLATFORM_FRONT_END_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/pixel_rect.h"
#include "platform/types.h"

namespace yule {

// What the display showed at one refresh instant: VideoMemory through the
// DAC, taken when the clock first reached that instant.
struct Frame {
  std::int64_t refresh = 0;  // index of the refresh instant
  Nanos time = 0;            // the instant itself
  const Picture& picture;
  // Where the picture can differ from the frame before: the whole screen
  // when the DAC changed or the mode was set since, empty when it is the
  // same.
  PixelRect change;
  // The scene whose drawing this is: the one announced last, once what the
  // scene before it drew has been shown.
  std::string_view scene;

  bool changed() const { return !change.empty(); }
};

// The text screen as it stays when the program has ended: 720x400 colour
// indices through the text mode's 16 colours, since the refresh instant at
// which the text mode came back.
struct TextFrame {
  std::int64_t refresh = 0;
  Nanos time = 0;
  const TextPicture& pixels;
  const TextPalette& palette;  // 6-bit components
};

// What happened at the host up to an instant, as the machine applies it.
struct HostInput {
  // Into the BIOS buffer in this order; a key that finds it full is dropped.
  std::vector<BiosKey> keys;
  // The window closed or a signal came: the show ends as on a quit key.
  bool quit = false;
  // The host ends the run here: the machine throws HostStop.
  bool stop = false;
};

// Thrown by the machine when its host asks it to stop (the end of a rendered
// range, an interrupted render). The host knows why.
struct HostStop {};

// The host side of the machine: the window, the headless recorder. It never
// reaches into the machine; the machine calls it, hands it frames and asks it
// for input.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Called at every refresh instant while the graphics mode is on.
  virtual void Present(const Frame& frame) { (void)frame; }
  // Called at every yield point and before every refresh instant, with the
  // emulated clock: what happened up to `now`. A real-time host first sleeps
  // until real time reaches `now`.
  virtual HostInput Poll(Nanos now) {
    (void)now;
    return {};
  }
  // The next emulated instant at which Poll will have input on its own (a
  // scripted key), so that idle polling can jump there.
  virtual Nanos NextInputTime() const { return kNever; }
  // The mode set: graphics on (true) or the text mode back (false).
  virtual void ModeChanged(bool graphics) { (void)graphics; }
  // Called once, when the program has ended on the text screen.
  virtual void PresentText(const TextFrame& frame) { (void)frame; }
  // The show tells which scene starts now ("tree", "outline", ...).
  virtual void SceneStarted(std::string_view scene, Nanos time) {
    (void)scene;
    (void)time;
  }
  // The words the screen shows now, line by line in code page 437 (the
  // letter's page), for a host that can hand them to a screen reader.
  virtual void TextShown(const std::vector<std::string>& lines) { (void)lines; }
};

}  // namespace yule

#endif  // YULE_PLATFORM_FRONT_END_H_
