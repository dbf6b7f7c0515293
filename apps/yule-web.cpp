// yule in a browser page: the page calls yule_play once per showing, with
// the data files already in the module's current folder.

#include <emscripten.h>

#include <memory>
#include <sstream>

#include "hosts/browser/web_front_end.h"
#include "platform/platform.h"
#include "sequence/run_show.h"

// Plays the show and returns its exit code. `stepped` hands the clock to the
// page's test hook; `time_of_day` (seconds after midnight) seeds the random
// generator as the PC's clock would, unless stepped, where the start is the
// headless render's so that both draw the same snow.
extern "C" EMSCRIPTEN_KEEPALIVE int yule_play(int stepped, double time_of_day) {
  yule::WebFrontEnd front_end(stepped != 0);
  std::ostringstream text;
  std::ostringstream errors;
  yule::PlatformOptions options;
  options.data_dir = ".";
  if (stepped == 0) options.start_time_of_day = time_of_day;
  options.out = &text;
  options.err = &errors;
  auto platform = std::make_unique<yule::Platform>(front_end, options);
  const int code = yule::RunShow(*platform);
  front_end.Finished(code, text.str(), errors.str());
  return code;
}
