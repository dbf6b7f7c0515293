#include "render/renderer.h"

#include <optional>

#include "platform/platform.h"
#include "render/progress_bar.h"
#include "sequence/run_show.h"

namespace yule {

RenderOutcome RenderShow(const RenderRun& run, FrameSink& sink,
                         std::ostream& out, std::ostream& err) {
  ProgressBar progress(err, run.progress);
  FileSystem files(run.data_dir);
  RenderFrontEnd front_end(run.settings, files, sink, progress);
  PlatformOptions options;
  options.data_dir = run.data_dir;
  // A range end stops the show itself; without one, a show that waits for a
  // key forever must still end.
  if (!run.settings.to) options.time_limit = run.time_limit;
  options.out = &out;
  options.err = &err;
  options.out_is_terminal = run.out_is_terminal;
  Platform platform(front_end, options);

  RenderOutcome outcome;
  try {
    outcome.exit_code = RunShow(platform);
    outcome.end = platform.now();
  } catch (const HostStop&) {
    outcome.interrupted = front_end.interrupted();
    outcome.stopped = !outcome.interrupted;
    outcome.end = outcome.stopped ? *run.settings.to : platform.now();
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  outcome.autoplayed = front_end.autoplayed();
  if (outcome.exit_code == 0 && !outcome.interrupted) sink.Finish(outcome.end);
  return outcome;
}

}  // namespace yule
