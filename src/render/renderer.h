#ifndef YULE_RENDER_RENDERER_H_
#define YULE_RENDER_RENDERER_H_

#include <filesystem>
#include <ostream>

#include "render/frame_sink.h"
#include "render/render_front_end.h"

namespace yule {

struct RenderRun {
  RenderFrontEnd::Settings settings;
  std::filesystem::path data_dir = ".";
  bool out_is_terminal = false;
  // The progress bar on the error stream.
  bool progress = false;
  // Without an end of range, a show still running then fails.
  Nanos time_limit = 10 * 60 * kSecond;
};

struct RenderOutcome {
  int exit_code = 0;         // the show's
  Nanos end = 0;             // where the output ends
  bool stopped = false;      // at the end of the range, before the show ended
  bool interrupted = false;  // by the user: the sink is left unfinished
  bool autoplayed = false;
};

// Plays the show on the headless machine into `sink`, which is finished when
// the show ends with exit code 0 (or the range ends). The closing text and a
// run-time error line go to `out` and `err`. Throws RenderError, and
// TimeLimitReached when the show runs past the time limit without an end of
// range.
RenderOutcome RenderShow(const RenderRun& run, FrameSink& sink,
                         std::ostream& out, std::ostream& err);

}  // namespace yule

#endif  // YULE_RENDER_RENDERER_H_
