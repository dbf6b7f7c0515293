// yule-poster: the README's picture, six moments of the show played headless
// (scripts/make-screenshot.sh runs it; not installed).
#include <iostream>
#include <optional>
#include <string>

#include "cli/data_folder.h"
#include "hosts/render/show_poster.h"
#include "outputs/frame_sink.h"
#include "outputs/staged_output.h"
#include "png/rgb_png.h"
#include "process/same_file.h"
#include "process/terminal_text.h"

namespace {

// The poster of the show in `data_dir`, written into `out` and put in
// place. The exit code, once a failure of the show is said; a failure of
// the output throws RenderError.
int WritePoster(const char* data_dir, yule::StagedOutput& out) {
  yule::RgbPicture poster;
  try {
    poster = yule::MakeShowPoster(data_dir);
  } catch (const yule::RenderError& error) {
    yule::PrintLine(std::cerr, "yule-poster", error.message);
    return 1;
  }
  std::string error;
  if (!yule::WriteRgbPng(out.temporary(), poster.width, poster.height,
                         poster.rgb, &error)) {
    throw yule::RenderError{out.NameOutput(error)};
  }
  out.Commit();
  if (const std::string note = out.Note(); !note.empty()) {
    yule::PrintLine(std::cerr, "yule-poster", "warning: " + note);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Usage: yule-poster DATA_DIR OUT.png\n";
    return 64;
  }
  if (const std::optional<yule::InputAsOutput> same =
          yule::FindInputAsOutput(yule::ShowFiles(argv[1]), {argv[2]})) {
    yule::PrintLine(std::cerr, "yule-poster",
                    yule::DescribeInputAsOutput(*same));
    return 64;
  }
  try {
    // Staged before the show is played, so that a name that cannot be
    // written stops it first.
    yule::StagedOutput out(argv[2], /*directory=*/false);
    return WritePoster(argv[1], out);
  } catch (const yule::RenderError& error) {
    yule::PrintLine(std::cerr, "yule-poster", error.message);
    return 73;  // the output cannot be written
  }
}
