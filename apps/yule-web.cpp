// yule in a browser page: the page calls yule_play once per showing, with
// the data files it fetched or holds copied into the module's memory.

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <span>
#include <sstream>

#include "hosts/browser/web_front_end.h"
#include "platform/memory_source.h"
#include "platform/platform.h"
#include "sequence/run_show.h"

// One of the show's files as the page hands it over: the addresses of its
// NUL-ended name and of its bytes, and how many bytes there are.
struct PageFile {
  const char* name;
  const std::uint8_t* bytes;
  std::uint32_t size;
};
static_assert(sizeof(PageFile) == 12, "the page writes three 32-bit words");

// Plays the show on `files` (`file_count` of them; a file the show reads
// that is not among them is missing) and returns its exit code. `stepped`
// hands the clock to the page's test hook; `time_of_day` (seconds after
// midnight) seeds the random generator as the PC's clock would, unless
// stepped, where the start is the headless render's so that both draw the
// same snow.
extern "C" EMSCRIPTEN_KEEPALIVE int yule_play(int stepped, double time_of_day,
                                              const PageFile* files,
                                              int file_count) {
  yule::MemorySource source;
  for (const PageFile& file :
       std::span(files, static_cast<std::size_t>(file_count))) {
    source.Add(file.name, {file.bytes, file.bytes + file.size});
  }
  yule::WebFrontEnd front_end(stepped != 0);
  std::ostringstream text;
  std::ostringstream errors;
  yule::PlatformOptions options;
  options.files = &source;
  if (stepped == 0) options.start_time_of_day = time_of_day;
  options.out = &text;
  options.err = &errors;
  auto platform = std::make_unique<yule::Platform>(front_end, options);
  const int code = yule::RunShow(*platform);
  front_end.Finished(code, text.str(), errors.str());
  return code;
}
