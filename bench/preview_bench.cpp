// The contact sheet of the default show: the show played headless, six
// frames kept, the sheet laid out and written as a PNG.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "platform/folder_source.h"
#include "preview/preview_output.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

void BM_ContactSheet(benchmark::State& state) {
  const fs::path sheet =
      fs::temp_directory_path() /
      ("yule-preview-bench-" + std::to_string(getpid()) + ".png");
  const FolderSource files(YULE_DATA_DIR);
  for (auto _ : state) {
    std::ostringstream err;
    PreviewOutput output(sheet);
    if (output.Write(files, err) != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
  }
  std::error_code ignored;
  fs::remove(sheet, ignored);
}
BENCHMARK(BM_ContactSheet)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace yule
