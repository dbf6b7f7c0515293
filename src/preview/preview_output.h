#ifndef YULE_PREVIEW_PREVIEW_OUTPUT_H_
#define YULE_PREVIEW_PREVIEW_OUTPUT_H_

#include <filesystem>
#include <ostream>
#include <string>

#include "outputs/staged_output.h"
#include "platform/file_source.h"

namespace yule {

// A contact sheet's PNG, staged as every output is when it is made, so that
// a name that cannot be written stops a run before any work; put in place
// by Write. Failures of the output throw RenderError.
class PreviewOutput {
 public:
  explicit PreviewOutput(const std::filesystem::path& path);

  // Plays the show from `files` headless, as yule-render plays it without
  // a key script, and writes the sheet of its moments. The show's exit
  // code: 0 once the sheet is in place; else its run-time error line has
  // gone to `err` and nothing is written. Throws TimeLimitReached when the
  // show is still running after ten minutes of emulated time.
  int Write(const FileSource& files, std::ostream& err);

  // Once written, what the user should still hear ("NAME: why"), or empty.
  std::string Note() const { return staged_.Note(); }

 private:
  StagedOutput staged_;
};

}  // namespace yule

#endif  // YULE_PREVIEW_PREVIEW_OUTPUT_H_
