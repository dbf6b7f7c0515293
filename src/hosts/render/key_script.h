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

// A key name: one of KeyNameRuns() (Esc, PgUp, F10, Alt-X, ..., in any
// case), one printable character (as is), chr:N (plain code N) or ext:N
// (scan code N).
std::optional<BiosKey> ParseKeyName(std::string_view name);

// Items TIME:KEY separated by spaces or commas; TIME is seconds from the
// start (12.5) or SCENE+seconds (letter+3). On a bad item returns null and
// says which item and why in *error.
std::optional<std::vector<ScriptedKey>> ParseKeyScript(std::string_view script,
                                                       std::string* error);

// The help's paragraph on key scripts, ending in a line break: the syntax,
// with the scene and key names as their tables list them.
std::string KeyScriptHelp();

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_KEY_SCRIPT_H_
