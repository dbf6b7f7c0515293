// yule-poster: the README's picture, six moments of the show played headless
// (scripts/make-screenshot.sh runs it; not installed).
#include <iostream>
#include <optional>
#include <string>

#include "cli/data_folder.h"
#include "hosts/render/show_poster.h"
#include "outputs/frame_sink.h"
#include "png/rgb_png.h"
#include "process/same_file.h"
#include "process/terminal_text.h"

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
    const yule::RgbPicture poster = yule::MakeShowPoster(argv[1]);
    std::string error;
    if (!yule::WriteRgbPng(argv[2], poster.width, poster.height, poster.rgb,
                           &error)) {
      yule::PrintLine(std::cerr, "yule-poster", error);
      return 1;
    }
  } catch (const yule::RenderError& error) {
    yule::PrintLine(std::cerr, "yule-poster", error.message);
    return 1;
  }
  return 0;
}
