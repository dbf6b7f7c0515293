#ifndef YULE_HOSTS_RENDER_RENDERER_H_
#define YULE_HOSTS_RENDER_RENDERER_H_

#include <ostream>

#include "hosts/render/render_front_end.h"
#include "hosts/render/render_options.h"
#include "outputs/frame_sink.h"

namespace yule {

struct RenderOutcome {
  int exit_code = 0;     // the show's
  Nanos end = 0;         // where the output ends
  bool stopped = false;  // at the end of the range, before the show ended
  // A signal: the sink is left unfinished, or it came as the sink finished;
  // either way the output is not to be kept.
  int interrupted_by = 0;
  bool autoplayed = false;
};

// Plays the show on the headless machine into `sink`, which is finished when
// the show ends with exit code 0 (or the range ends), reading the show's
// files from options.data_dir ("." when empty). The closing text (unless
// quiet) and a run-time error line go to `out` and `err`. Throws
// RenderError, and TimeLimitReached when the show runs past the time limit
// without an end of range.
RenderOutcome RenderShow(const RenderOptions& options, FrameSink& sink,
                         std::ostream& out, std::ostream& err);

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_RENDERER_H_
