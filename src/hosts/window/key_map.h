#ifndef YULE_HOSTS_WINDOW_KEY_MAP_H_
#define YULE_HOSTS_WINDOW_KEY_MAP_H_

#include <SDL.h>

#include <vector>

#include "platform/keyboard.h"

namespace yule {

// A key that the window keeps for itself (or kNone); the show never sees
// it.
enum class WindowCommand { kNone, kToggleFullscreen, kScreenshot };

// Turns SDL key and text events into BIOS key codes. Typed characters come
// from text input; keys without a character (and every Ctrl or Alt
// combination) from key presses. A key press that was taken as a code
// swallows the text event that SDL sends right after it, so that Alt-X is
// one key, not two.
class KeyMap {
 public:
  // Adds the keys the event gives the show to *keys, or says which command
  // of the window's it is.
  WindowCommand Map(const SDL_Event& event, std::vector<BiosKey>* keys);

 private:
  WindowCommand MapKeyDown(const SDL_Keysym& keysym,
                           std::vector<BiosKey>* keys);
  void MapText(const char* utf8, std::vector<BiosKey>* keys);

  bool swallow_text_ = false;
};

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_KEY_MAP_H_
