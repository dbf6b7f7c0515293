#ifndef YULE_HOSTS_RENDER_RENDER_OPTIONS_H_
#define YULE_HOSTS_RENDER_RENDER_OPTIONS_H_

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "hosts/render/key_script.h"
#include "outputs/registry/output_formats.h"
#include "platform/types.h"
#include "process/stop_signals.h"

namespace yule {

// Everything a render takes, from its command line and from its process,
// handed whole down the render path.
struct RenderOptions {
  // What to write.
  std::filesystem::path output;
  const OutputFormat* format = nullptr;  // the one the output's name asks for
  // --preview: the contact sheet's PNG instead of a recording; empty: none.
  std::filesystem::path preview;

  // What the show is given.
  std::vector<ScriptedKey> keys;
  // Page through the letter and leave it unless the script has a key for
  // the letter scene (letter+T).
  bool autoplay = true;
  // How long the autoplay leaves each page; none: its reading time.
  std::optional<Nanos> page_time;
  Nanos from = 0;
  std::optional<Nanos> to;
  // Where the show's files are; empty: found as the front ends find it.
  std::filesystem::path data_dir;
  // A page's language tag (--lang); empty: guessed from the letter.
  std::string lang;

  // How the output is written.
  bool quiet = false;  // no closing text on standard output
  bool loop = false;   // a GIF that plays forever
  int fps = 0;         // 0: the display's own rate
  int scale = 2;       // output pixels per emulated pixel, 320x240 each way
  // How long the text screen the show ends on stays (0: left out).
  Nanos finale_hold = 5 * kSecond;

  // From the process.
  bool err_is_terminal = false;
  // The width of that terminal as it is now; none, or 0: unknown.
  std::function<int()> err_columns;
  // Without --to, a show still running at this emulated time fails.
  Nanos time_limit = 10 * 60 * kSecond;
  // A caught signal stops the render (exit 128 + its number); may be null.
  const StopSignals* stop = nullptr;
  // Where a page output's browser player may be, in order; none: where
  // this program's own player is installed or built.
  std::optional<std::vector<std::filesystem::path>> web_player_places;
  // Only this many of the show's 64000-byte blocks are granted; the next
  // request is its run-time error 203 (--heap-budget, for trying the
  // show's out-of-memory ends from outside).
  std::optional<int> heap_budget;
};

// The ranges the command line accepts.
inline constexpr int kMaxFps = 70;
inline constexpr int kMaxScale = 8;
inline constexpr int kMaxFinaleSeconds = 60;
inline constexpr int kMaxPageSeconds = 60;

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_RENDER_OPTIONS_H_
