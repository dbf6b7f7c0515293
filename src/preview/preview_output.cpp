/*
 * Runs the whole show into a PanelCapture, turns the result into a sheet and commits it through
 * the staged file. The order matters: the sheet needs a finished run, and the commit needs a
 * complete PNG.
 */
#include "preview/preview_output.h"

#include "outputs/discard_buffer.h"
#include "outputs/frame_sink.h"
#include "platform/platform.h"
#include "png/rgb_png.h"
#include "preview/contact_sheet.h"
#include "preview/panel_capture.h"
#include "sequence/run_show.h"

namespace yule {
PreviewOutput::PreviewOutput(const std::filesystem::path& path)
    : staged_(path, /*directory=*/false) {}

int PreviewOutput::Write(const FileSource& files, std::ostream& err) {
  PanelCapture capture(files);
  DiscardBuffer discard;
  // Text the show prints to its output is discarded; only errors reach the caller's stream.
  std::ostream closing(&discard);
  PlatformOptions options;
  options.files = &files;
  options.time_limit = 10 * 60 * kSecond;
  options.out = &closing;
  options.err = &err;
  options.out_is_terminal = false;
  Platform platform(capture, options);
  // Leaving here skips the commit, so the output's name is not touched.
  if (const int code = RunShow(platform); code != 0) return code;
  const SheetImage sheet = MakeContactSheet(capture);
  std::string error;
  if (!WriteRgbPng(staged_.temporary(), sheet.width, sheet.height, sheet.rgb,
                   &error)) {
    throw RenderError{staged_.NameOutput(error)};
  }
  staged_.Commit();
  return 0;
}

}  // namespace yule
