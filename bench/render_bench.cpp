// The whole show with the letter autoplay, rendered to each kind of output.
// The counter emulated_x is emulated seconds per wall second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "hosts/render/renderer.h"
#include "outputs/frame_sink.h"
#include "outputs/gif/gif_sink.h"
#include "outputs/png_folder/png_dir_sink.h"
#include "outputs/video/video_sink.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// A folder of its own, removed afterwards.
class ScratchDir {
 public:
  ScratchDir()
      : path_(fs::temp_directory_path() /
              ("yule-render-bench-" + std::to_string(getpid()))) {
    fs::create_directories(path_);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

using SinkMaker = std::function<std::unique_ptr<FrameSink>(const fs::path&)>;

void RenderWholeShow(benchmark::State& state, const SinkMaker& make_sink) {
  ScratchDir scratch;
  double emulated_seconds = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(scratch.path());
    fs::create_directories(scratch.path() / "frames");
    state.ResumeTiming();
    std::unique_ptr<FrameSink> sink = make_sink(scratch.path());
    RenderOptions run;
    run.data_dir = YULE_DATA_DIR;
    std::ostringstream out;
    std::ostringstream err;
    const RenderOutcome outcome = RenderShow(run, *sink, out, err);
    if (outcome.exit_code != 0) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    emulated_seconds += static_cast<double>(outcome.end) / kSecond;
    frames += sink->frames_written();
  }
  state.counters["emulated_x"] =
      benchmark::Counter(emulated_seconds, benchmark::Counter::kIsRate);
  state.counters["frames"] = benchmark::Counter(
      static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BM_RenderToNullSink(benchmark::State& state) {
  RenderWholeShow(state,
                  [](const fs::path&) { return std::make_unique<NullSink>(); });
}

void BM_RenderToPngFrames(benchmark::State& state) {
  RenderWholeShow(state, [](const fs::path& dir) {
    return std::make_unique<PngDirSink>(dir / "frames");
  });
}

void BM_RenderToGif(benchmark::State& state) {
  RenderWholeShow(state, [](const fs::path& dir) {
    return std::make_unique<GifSink>(dir / "show.gif", 0);
  });
}

void BM_RenderToMp4(benchmark::State& state) {
  RenderWholeShow(state, [](const fs::path& dir) {
    return std::make_unique<VideoSink>(
        dir / "show.mp4", VideoSink::Options{VideoSink::Format::kMp4});
  });
}

BENCHMARK(BM_RenderToNullSink)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderToPngFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderToGif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderToMp4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
}  // namespace yule
