#ifndef YULE_HOSTS_RENDER_KEY_SCRIPT_H_
#define YULE_HOSTS_RENDER_KEY_SCRIPT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "names/scene_names.h"
#include "platform/keyboard.h"
#include "platform/types.h"

namespace yule {

// One timed key press: at `at` from the start of the show, or from the start
// of `scene` (one of kSceneNames) when that is not empty.
struct ScriptedKey {
  std::string scene;
  Nanos at = 0;
  BiosKey key;
  std::string item;  // as written, for messages
};

// Non-negative decimal seconds ("12", "12.5", ".25") to nanoseconds, exactly;
// null for anything else, or more than nine decimals.
std::optional<Nanos> ParseSeconds(std::string_view text);

// A key name: Esc, Enter, Space, Up, Down, Left, Right, PgUp, PgDn, Home,
// End, F1..F10, Alt-A..Alt-Z, Ctrl-A..Ctrl-Z (names in any case), one
// printable character (as is), chr:N (plain code N) or ext:N (scan code N).
std::optional<BiosKey> ParseKeyName(std::string_view name);

// Items TIME:KEY separated by spaces or commas; TIME is seconds from the
// start (12.5) or SCENE+seconds (letter+3). On a bad item returns null and
// says which item and why in *error.
std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view script,
                                                       std::string* error);

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_KEY_SCRIPT_H_
