#include "hosts/render/renderer.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "hosts/render/progress_bar.h"
#include "outputs/discard_buffer.h"
#include "platform/folder_source.h"
#include "platform/platform.h"
#include "process/terminal_text.h"
#include "sequence/run_show.h"

namespace yule {
namespace {

// Keys scripted past the end of the show, named in one line.
void WarnOfUnplayedKeys(const std::vector<std::string>& keys, Nanos end,
                        std::ostream& err) {
  if (keys.empty()) return;
  char line[64];
  std::snprintf(line, sizeof line,
                "warning: the show ended at %.2f s; not pressed: ",
                static_cast<double>(end) / kSecond);
  std::string names;
  for (const std::string& key : keys)
    names += (names.empty() ? "" : ", ") + key;
  PrintLine(err, "yule-render", line + names);
}

}  // namespace

RenderOutcome RenderShow(const RenderOptions& options, FrameSink& sink,
                         std::ostream& out, std::ostream& err) {
  ProgressBar progress(err, options.err_is_terminal, options.from, options.to,
                       options.err_columns);
  // A long read of a data file stops on a signal as the clock does.
  const FolderSource files(
      options.data_dir.empty() ? "." : options.data_dir, [&options] {
        if (options.stop != nullptr && options.stop->raised() != 0) {
          throw HostStop{};
        }
      });
  RenderFrontEnd front_end(options, files, sink, progress);
  DiscardBuffer discard;
  std::ostream discarded(&discard);
  PlatformOptions platform_options;
  platform_options.files = &files;
  // A range end stops the show itself; without one, a show that waits for a
  // key forever must still end.
  if (!options.to) platform_options.time_limit = options.time_limit;
  platform_options.out = options.quiet ? &discarded : &out;
  platform_options.err = &err;
  // The closing text is printed after the render as a record of what the
  // show printed: it never clears the terminal (the progress line and what
  // was typed before stay).
  platform_options.out_is_terminal = false;
  platform_options.heap_budget = options.heap_budget;
  Platform platform(front_end, platform_options);

  RenderOutcome outcome;
  try {
    outcome.exit_code = RunShow(platform);
    outcome.end = platform.now();
  } catch (const HostStop&) {
    // From the front end or from a file read: a caught signal wins over the
    // end of the range.
    outcome.interrupted_by =
        options.stop != nullptr ? options.stop->raised() : 0;
    outcome.stopped = outcome.interrupted_by == 0;
    outcome.end = outcome.stopped ? *options.to : platform.now();
  } catch (...) {
    progress.Clear();
    throw;
  }
  progress.Clear();
  outcome.autoplayed = front_end.autoplayed();
  if (outcome.exit_code == 0 && outcome.interrupted_by == 0 &&
      !outcome.stopped) {
    WarnOfUnplayedKeys(front_end.UnplayedKeys(), outcome.end, err);
  }
  if (outcome.exit_code == 0 && outcome.interrupted_by == 0) {
    front_end.FinishRange();
    if (!outcome.stopped) outcome.end = front_end.FinishText(outcome.end);
    sink.Finish(outcome.end);
    // After the show's last look at the signals, while the sink finished:
    // the render stops all the same, and the output is not kept.
    if (options.stop != nullptr) {
      outcome.interrupted_by = options.stop->raised();
    }
  }
  return outcome;
}

}  // namespace yule
