#ifndef YULE_SEQUENCE_SHOW_H_
#define YULE_SEQUENCE_SHOW_H_

#include <cstdint>

#include "display/display.h"
#include "display/font.h"
#include "display/palette_unit.h"
#include "display/pictures.h"
#include "display/screen.h"
#include "platform/heap.h"
#include "platform/platform.h"
#include "scenes2d/greetings_banner.h"
#include "scenes2d/letter_viewer.h"
#include "scenes2d/pen_trail.h"
#include "scenes2d/snowfall.h"
#include "scenes3d/closing_scene.h"
#include "scenes3d/swinging_outline.h"

namespace yule {

// True for the keys that end the whole show between scenes.
bool IsQuitKey(std::uint8_t code, bool extended);

// The show's main line: every module, the fixed order of the scenes, the
// quit check between them and the one way out through the closing text.
class Show {
 public:
  explicit Show(Platform& platform);
  Show(const Show&) = delete;
  Show& operator=(const Show&) = delete;

  // Start-up, then the whole sequence. Ends the program (ProgramHalt with
  // code 0) at its end or on a quit key.
  [[noreturn]] void Run();

  // The check between scenes; `stage` names what is held at that point.
  void SceneBreak(int stage);
  void PollQuitKey();
  void ShowFinale();
  bool quit_requested() const { return quit_requested_; }

  Screen& screen() { return screen_; }
  PaletteUnit& palette() { return palette_; }
  Font& font() { return font_; }
  Pictures& pictures() { return pictures_; }
  Display& display() { return display_; }
  Snowfall& snowfall() { return snowfall_; }

 private:
  void StartUp();
  void PlayOpening();
  void PlayMiddle();
  void PlayLetter();
  void PlayClosing();
  [[noreturn]] void End();

  Platform& platform_;
  Screen screen_;
  PaletteUnit palette_;
  Font font_;
  Pictures pictures_;
  Display display_;
  SwingingOutline outline_;
  PenTrail pen_trail_;
  GreetingsBanner banner_;
  Snowfall snowfall_;
  LetterViewer letter_viewer_;
  ClosingScene closing_scene_;
  Block letter_page_;
  bool quit_requested_ = false;
};

}  // namespace yule

#endif  // YULE_SEQUENCE_SHOW_H_
