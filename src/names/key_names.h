#ifndef YULE_NAMES_KEY_NAMES_H_
#define YULE_NAMES_KEY_NAMES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace yule {

// A key by the name a key script, yule-render's help, its completion and its
// man page give it ("Esc", "PgUp", "F10", "Alt-X"), and what the BIOS stores
// for it.
struct KeyName {
  std::string name;
  BiosKey key;
};

// The named keys in the order they are listed, a run at a time: one key, or
// keys listed as FIRST..LAST (F1..F10, Alt-A..Alt-Z, Ctrl-A..Ctrl-Z).
using KeyRun = std::vector<KeyName>;
std::vector<KeyRun> KeyNameRuns();

// The key a name stands for, in any case; null for no key's name.
std::optional<BiosKey> FindKeyName(std::string_view name);

// The runs as the help lists them, one space between:
// "Esc Enter ... End F1..F10 Alt-A..Alt-Z Ctrl-A..Ctrl-Z".
std::string KeyNameList();

}  // namespace yule

#endif  // YULE_NAMES_KEY_NAMES_H_
