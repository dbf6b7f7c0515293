#include "render/render_main.h"

#include <cctype>
#include <memory>
#include <optional>

#include "platform/halt.h"
#include "render/gif_sink.h"
#include "render/key_script.h"
#include "render/png_dir_sink.h"
#include "render/renderer.h"
#include "render/staged_output.h"
#include "render/video_sink.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage =
    "usage: yule-render [--keys SCRIPT] [--no-autoplay] [--from T] [--to T] "
    "OUTPUT\n"
    "  OUTPUT    NAME.gif, NAME.mp4, NAME.webm (needs ffmpeg), or DIR/ for "
    "PNG frames\n"
    "  --keys    timed keys TIME:KEY, separated by spaces or commas; TIME in\n"
    "            seconds from the start (12.5) or from a scene (letter+3)\n"
    "  --no-autoplay  do not page through the letter and leave it\n"
    "  --from, --to   the part of the show to write, in emulated seconds\n";

enum class OutputKind { kGif, kMp4, kWebm, kFrames };

struct Request {
  RenderFrontEnd::Settings settings;
  fs::path output;
  OutputKind kind = OutputKind::kGif;
};

struct UsageError {
  std::string message;
};

std::string LowerExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension;
}

void ClassifyOutput(const std::string& arg, Request* request) {
  if (arg.empty()) throw UsageError{"the output name is empty"};
  std::error_code ec;
  if (arg.back() == '/' || fs::is_directory(arg, ec)) {
    std::string dir = arg;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    request->output = dir;
    request->kind = OutputKind::kFrames;
    return;
  }
  request->output = arg;
  const std::string extension = LowerExtension(request->output);
  if (extension == ".gif") {
    request->kind = OutputKind::kGif;
  } else if (extension == ".mp4") {
    request->kind = OutputKind::kMp4;
  } else if (extension == ".webm") {
    request->kind = OutputKind::kWebm;
  } else {
    throw UsageError{"\"" + arg +
                     "\": the output must end in .gif, .mp4 or .webm, or be "
                     "a folder (DIR/)"};
  }
}

Nanos ParseRangeTime(const std::string& option, const std::string& value) {
  std::optional<Nanos> time = ParseSeconds(value);
  if (!time) {
    throw UsageError{option + " \"" + value +
                     "\": expected emulated seconds such as 12.5"};
  }
  return *time;
}

Request ParseArguments(const std::vector<std::string>& args) {
  Request request;
  std::optional<std::string> output;
  std::optional<std::string> script;
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](const std::string& option) -> std::string {
      if (i + 1 >= args.size()) throw UsageError{option + " needs a value"};
      return args[++i];
    };
    if (!options_done && arg == "--") {
      options_done = true;
    } else if (!options_done && arg == "--keys") {
      script = value(arg);
    } else if (!options_done && arg == "--no-autoplay") {
      request.settings.autoplay = false;
    } else if (!options_done && arg == "--from") {
      request.settings.from = ParseRangeTime(arg, value(arg));
    } else if (!options_done && arg == "--to") {
      request.settings.to = ParseRangeTime(arg, value(arg));
    } else if (!options_done && arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option \"" + arg + "\""};
    } else if (output) {
      throw UsageError{"more than one output: \"" + *output + "\" and \"" +
                       arg + "\""};
    } else {
      output = arg;
    }
  }
  if (!output) throw UsageError{"no output given"};
  if (request.settings.to && *request.settings.to <= request.settings.from) {
    throw UsageError{"--to must come after --from"};
  }
  if (script) {
    std::string error;
    std::optional<std::vector<ScriptedKey>> keys =
        ParseKeyScript(*script, &error);
    if (!keys) throw UsageError{error};
    request.settings.keys = std::move(*keys);
  }
  ClassifyOutput(*output, &request);
  return request;
}

std::unique_ptr<FrameSink> MakeSink(const Request& request,
                                    const fs::path& path,
                                    const RenderEnvironment& environment) {
  switch (request.kind) {
    case OutputKind::kGif:
      return std::make_unique<GifSink>(path, request.settings.from);
    case OutputKind::kMp4:
      return std::make_unique<VideoSink>(path, VideoSink::Format::kMp4,
                                         environment.ffmpeg);
    case OutputKind::kWebm:
      return std::make_unique<VideoSink>(path, VideoSink::Format::kWebm,
                                         environment.ffmpeg);
    case OutputKind::kFrames:
      break;
  }
  return std::make_unique<PngDirSink>(path);
}

}  // namespace

int RenderMain(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, const RenderEnvironment& environment) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    out << kUsage;
    return 0;
  }
  Request request;
  try {
    request = ParseArguments(args);
  } catch (const UsageError& error) {
    err << "yule-render: " << error.message << "\n" << kUsage;
    return kRenderUsage;
  }
  request.settings.interrupt = environment.interrupt;
  try {
    StagedOutput staged(request.output, request.kind == OutputKind::kFrames);
    std::unique_ptr<FrameSink> sink =
        MakeSink(request, staged.temporary(), environment);
    RenderRun run;
    run.settings = request.settings;
    run.data_dir = environment.data_dir;
    run.out_is_terminal = environment.out_is_terminal;
    run.progress = environment.err_is_terminal;
    run.time_limit = environment.time_limit;
    const RenderOutcome outcome = RenderShow(run, *sink, out, err);
    out.flush();
    if (outcome.interrupted) {
      err << "yule-render: interrupted\n";
      return kRenderInterrupted;
    }
    if (outcome.exit_code != 0) return outcome.exit_code;
    if (sink->frames_written() == 0) {
      throw RenderError{
          "nothing to write: no frame of the show lies between "
          "--from and --to"};
    }
    sink.reset();
    staged.Commit();
    return 0;
  } catch (const RenderError& error) {
    err << "yule-render: " << error.message << "\n";
  } catch (const TimeLimitReached& limit) {
    const bool minutes = limit.limit_ms % 60000 == 0;
    err << "yule-render: the show was still running after "
        << (minutes ? limit.limit_ms / 60000 : limit.limit_ms / 1000)
        << (minutes ? " minutes" : " s")
        << " of emulated time; end it with a key (--keys letter+5:Esc) or "
           "give --to\n";
  }
  return kRenderFailed;
}

}  // namespace yule
