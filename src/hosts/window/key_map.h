#ifndef YULE_HOSTS_WINDOW_KEY_MAP_H_
#define YULE_HOSTS_WINDOW_KEY_MAP_H_

#include <SDL.h>

#include <vector>

#include "platform/keyboard.h"

namespace yule {

// What one window event means to the machine: keys for the BIOS buffer, or a
// command that the window keeps for itself and the show never sees.
struct KeyInput {
  enum class Command { kNone, kToggleFullscreen, kScreenshot };

  Command command = Command::kNone;
  std::vector<BiosKey> keys;
};

// Turns SDL key and text events into BIOS key codes. Typed characters come
// from text input; keys without a character (and every Ctrl or Alt
// combination) from key presses. A key press that was taken as a code
// swallows the text event that SDL sends right after it, so that Alt-X is
// one key, not two.
class KeyMap {
 public:
  KeyInput Map(const SDL_Event& event);

 private:
  KeyInput MapKeyDown(const SDL_Keysym& keysym);
  KeyInput MapText(const char* utf8);

  bool swallow_text_ = false;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_KEY_MAP_H_
