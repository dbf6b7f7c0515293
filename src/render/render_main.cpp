#include "render/render_main.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <sstream>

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
  // Only this many of the show's 64000-byte blocks are granted; the next
  // request is its run-time error 203. Not in the usage: for trying the
  // show's out-of-memory ends from outside.
  std::optional<int> heap_budget;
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

int ParseCount(const std::string& option, const std::string& value) {
  if (value.empty() || value.size() > 6 ||
      value.find_first_not_of("0123456789") != std::string::npos) {
    throw UsageError{option + " \"" + value + "\": expected a whole number"};
  }
  return std::stoi(value);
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
    } else if (!options_done && arg == "--heap-budget") {
      request.heap_budget = ParseCount(arg, value(arg));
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

// Renders into the staged output and commits it; the closing text goes to
// `closing`. The exit code.
int RenderInto(StagedOutput& staged, const Request& request,
               std::ostream& closing, std::ostream& err,
               const RenderEnvironment& environment) {
  std::unique_ptr<FrameSink> sink =
      MakeSink(request, staged.temporary(), environment);
  RenderRun run;
  run.settings = request.settings;
  run.data_dir = environment.data_dir;
  run.out_is_terminal = environment.out_is_terminal;
  run.progress = environment.err_is_terminal;
  run.time_limit = environment.time_limit;
  run.heap_budget = request.heap_budget;
  const RenderOutcome outcome = RenderShow(run, *sink, closing, err);
  if (outcome.interrupted_by != 0) {
    err << "yule-render: interrupted by " << SignalName(outcome.interrupted_by)
        << "\n";
    return kRenderSignalBase + outcome.interrupted_by;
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
}

// RenderInto with every failure reported on `err`. The exit code.
int RenderStaged(const Request& request, std::ostream& closing,
                 std::ostream& err, const RenderEnvironment& environment) {
  try {
    StagedOutput staged(request.output, request.kind == OutputKind::kFrames);
    try {
      return RenderInto(staged, request, closing, err, environment);
    } catch (RenderError& error) {
      error.message = staged.NameOutput(std::move(error.message));
      throw;
    }
  } catch (const RenderError& error) {
    err << "yule-render: " << error.message << "\n";
  } catch (const TimeLimitReached& limit) {
    const bool minutes = limit.limit_ms % 60000 == 0;
    err << "yule-render: the show was still running after "
        << (minutes ? limit.limit_ms / 60000 : limit.limit_ms / 1000)
        << (minutes ? " minutes" : " s")
        << " of emulated time; end it with a key (--keys letter+5:Esc) or "
           "give --to\n";
  } catch (const std::bad_alloc&) {
    err << "yule-render: out of memory\n";
  }
  return kRenderFailed;
}

// The closing text, once the output is in place or gone: a reader that
// closes early cannot cost the render. False when it could not be written.
bool WriteClosingText(const std::string& text, std::ostream& out,
                      std::ostream& err) {
  if (text.empty()) return true;
  errno = 0;
  out << text;
  out.flush();
  if (out) return true;
  const int error = errno;
  err << "yule-render: cannot write the closing text to standard output"
      << (error != 0 ? std::string(": ") + std::strerror(error) : "") << "\n";
  return false;
}

}  // namespace

int RenderMain(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, const RenderEnvironment& environment) {
  if (args.size() == 1 && (args[0] == "-h" || args[0] == "--help")) {
    out << kUsage;
    out.flush();
    return out ? 0 : kRenderFailed;
  }
  Request request;
  try {
    request = ParseArguments(args);
  } catch (const UsageError& error) {
    err << "yule-render: " << error.message << "\n" << kUsage;
    return kRenderUsage;
  }
  request.settings.stop = environment.stop;
  std::ostringstream closing;
  const int code = RenderStaged(request, closing, err, environment);
  if (!WriteClosingText(closing.str(), out, err) && code == 0) {
    return kRenderFailed;
  }
  return code;
}

}  // namespace yule
