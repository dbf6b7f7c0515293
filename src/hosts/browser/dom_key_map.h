#ifndef YULE_HOSTS_BROWSER_DOM_KEY_MAP_H_
#define YULE_HOSTS_BROWSER_DOM_KEY_MAP_H_

#include <optional>
#include <string_view>

#include "platform/keyboard.h"

namespace yule {

// A browser key press as the page hands it in, the browser's raw event:
// KeyboardEvent's `key` (what the key types or its name) and `code` (where
// it sits), and its modifiers. The machine gets only the BiosKey it maps to.
struct DomKey {
  std::string_view key;
  std::string_view code;
  bool alt = false;
  bool ctrl = false;
  // AltGr on layouts that type with it: the key's character stands.
  bool alt_graph = false;
};

// Turns a key press into the BIOS code the window gives for the same key:
// named keys, F1-F10, Alt and Ctrl with a letter, and one typed character
// in code page 437. Alt-Enter (the page's fullscreen key), modifiers alone,
// dead keys and characters without a code give nothing.
std::optional<BiosKey> MapDomKey(const DomKey& key);

}  // namespace yule

#endif  // YULE_HOSTS_BROWSER_DOM_KEY_MAP_H_
