#include "render/renderer.h"

#include <functional>
#include <optional>

#include "platform/platform.h"
#include "render/progress_bar.h"
#include "sequence/run_show.h"

namespace yule {

RenderOutcome RenderShow(const RenderRun& run, FrameSink& sink,
                         std::ostream& out, std::ostream& err) {
  ProgressBar progress(err, run.progress);
  // A long read of a data file stops on a signal as the clock does.
  const std::function<void()> read_check = [&run] {
    if (run.settings.stop != nullptr && run.settings.stop->raised() != 0) {
      throw HostStop{};
    }
  };
  FileSystem files(run.data_dir, read_check);
  RenderFrontEnd front_end(run.settings, files, sink, progress);
  PlatformOptions options;
  options.data_dir = run.data_dir;
  // A range end stops the show itself; without one, a show that waits for a
  // key forever must still end.
  if (!run.settings.to) options.time_limit = run.time_limit;
  options.out = &out;
  options.err = &err;
  options.out_is_terminal = run.out_is_terminal;
  options.heap_budget = run.heap_budget;
  options.read_check = read_check;
  Platform platform(front_end, options);

  RenderOutcome outcome;
  try {
    outcome.exit_code = RunShow(platform);
    outcome.end = platform.now();
  } catch (const HostStop&) {
    // From the front end or from a file read: a caught signal wins over the
    // end of the range.
    outcome.interrupted_by =
        run.settings.stop != nullptr ? run.settings.stop->raised() : 0;
    outcome.stopped = outcome.interrupted_by == 0;
    outcome.end = outcome.stopped ? *run.settings.to : platform.now();
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  outcome.autoplayed = front_end.autoplayed();
  if (outcome.exit_code == 0 && outcome.interrupted_by == 0) {
    sink.Finish(outcome.end);
  }
  return outcome;
}

}  // namespace yule
