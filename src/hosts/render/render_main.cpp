#include "hosts/render/render_main.h"

#include <fcntl.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/data_folder.h"
#include "hosts/render/key_script.h"
#include "hosts/render/page_card_maker.h"
#include "hosts/render/render_summary.h"
#include "hosts/render/renderer.h"
#include "outputs/page/language_guess.h"
#include "outputs/frame_sink.h"
#include "outputs/page/page_file.h"
#include "outputs/registry/output_formats.h"
#include "outputs/staged_output.h"
#include "platform/folder_source.h"
#include "platform/halt.h"
#include "preview/preview_output.h"
#include "process/file_bytes.h"
#include "process/output_target.h"
#include "process/same_file.h"
#include "process/staged_temporary.h"
#include "process/terminal_text.h"
#include "process/text_spool.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// --help: the usage, the outputs' lines (from their formats), the options,
// the key-script paragraph (from the key names), the rest.
constexpr const char* kHelpUsage =
    "Usage: yule-render [OPTIONS] OUTPUT\n"
    "       yule-render [--data DIR] [--quiet] --preview SHEET.png\n"
    "Plays the Christmas greeting show headless and writes what the display\n"
    "showed.\n"
    "\n"
    "OUTPUT:\n";
constexpr const char* kHelpRest =
    "\n"
    "Options (--opt VALUE or --opt=VALUE, each at most once):\n"
    "  --keys SCRIPT    timed keys TIME:KEY, separated by spaces or commas\n"
    "  --no-autoplay    do not page through the letter and leave it\n"
    "  --page-seconds N how long the autoplay leaves each page of the letter,\n"
    "                   1 to 60 (default: its words at 180 a minute, 4 to 30)\n"
    "  --from SECONDS   the part of the show to write, in emulated seconds;\n"
    "  --to SECONDS     the show stops at --to (no closing text)\n"
    "  --data DIR       read the show's files from DIR\n"
    "  --preview SHEET.png\n"
    "                   instead of OUTPUT, one contact sheet of what the show\n"
    "                   draws: the opening picture, the zoom's end, the\n"
    "                   banner, the letter's first page, the globe's title\n"
    "                   and the closing text, each labelled\n"
    "  --lang TAG       the language of a page's words and of its <html lang>\n"
    "                   (de, pt-BR; default: guessed from the letter)\n"
    "  --quiet          no closing text on standard output, and no line on\n"
    "                   standard error naming what was written\n"
    "  --loop           a GIF that plays forever\n"
    "  --fps N          a video of N frames a second, 1 to 70 (default: the\n"
    "                   display's own rate)\n"
    "  --scale N        N x 320 by N x 240 pixels, 1 to 8 (default 2), for\n"
    "                   GIF and video\n"
    "  --finale-seconds N\n"
    "                   how long GIF and video hold the closing text screen\n"
    "                   at the end, 0 to 60 (default 5; 0 leaves it out)\n"
    "  -h, --help       print this and exit\n"
    "  --version        print the version and exit\n"
    "\n";

// After the key-script paragraph (KeyScriptHelp).
constexpr const char* kHelpEnd =
    "  yule-render --keys \"letter+1:End letter+2:Esc\" show.gif\n"
    "\n"
    "Exit codes: the show's own (0, or a run-time error's number such as 2\n"
    "for a missing file), 1 when the render fails, 64 for a bad command line,\n"
    "73 for a --preview sheet that cannot be written, 128 + N when stopped by\n"
    "signal N (130 for Ctrl-C).\n";

void ClassifyOutput(const std::string& arg, RenderOptions* options) {
  if (arg.empty()) throw UsageError{"the output name is empty"};
  const OutputChoice choice = ChooseOutputFormat(arg);
  if (choice.format == nullptr) {
    throw UsageError{"\"" + arg + "\": the output must end in " +
                     AcceptedOutputNames()};
  }
  std::error_code ec;
  if (!choice.format->folder() && fs::is_directory(choice.path, ec)) {
    throw UsageError{"\"" + arg + "\": it is a folder, and a " +
                     std::string(choice.format->noun) +
                     " output is a file; give \"" + arg +
                     "/\" for PNG frames in it"};
  }
  options->output = choice.path;
  options->format = choice.format;
}

Nanos ParseRangeTime(const std::string& option, const std::string& value) {
  std::optional<Nanos> time = ParseSeconds(value);
  if (!time) {
    throw UsageError{option + " \"" + value +
                     "\": expected emulated seconds such as 12.5"};
  }
  return *time;
}

// Options that only some formats can honour.
void RefuseMismatchedOptions(const CommandLine& line,
                             const RenderOptions& options) {
  const OutputFormat& format = *options.format;
  if (options.loop && !format.loops) {
    throw UsageError{"--loop is for a " + OutputNouns(&OutputFormat::loops) +
                     " output"};
  }
  if (line.Value("--fps") && !format.takes_fps) {
    throw UsageError{"--fps is for a " + OutputNouns(&OutputFormat::takes_fps) +
                     " output (" + OutputExtensions(&OutputFormat::takes_fps) +
                     ")"};
  }
  if (!format.records()) {
    // It plays the show itself, with the viewer's keys.
    const std::string refused =
        " is for a recording, not a " + std::string(format.noun);
    for (const char* name : {"--keys", "--from", "--to", "--scale",
                             "--finale-seconds", "--page-seconds"}) {
      if (line.Value(name)) throw UsageError{name + refused};
    }
    if (!options.autoplay) throw UsageError{"--no-autoplay" + refused};
  }
  if (line.Value("--lang") && format.need != OutputNeed::kBrowserPlayer) {
    throw UsageError{"--lang is for a page output (.html)"};
  }
  if (line.Value("--page-seconds") && !options.autoplay) {
    throw UsageError{
        "--page-seconds is for the autoplay, which --no-autoplay "
        "leaves out"};
  }
  if (line.Value("--scale") && !format.scaled) {
    throw UsageError{"--scale is for a " + OutputNouns(&OutputFormat::scaled) +
                     " output"};
  }
}

void ReadValues(const CommandLine& line, RenderOptions* options) {
  if (auto script = line.Value("--keys")) {
    std::string error;
    std::optional<std::vector<ScriptedKey>> keys =
        ParseKeyScript(*script, &error);
    if (!keys) throw UsageError{error};
    options->keys = std::move(*keys);
  }
  if (auto from = line.Value("--from")) {
    options->from = ParseRangeTime("--from", *from);
  }
  if (auto to = line.Value("--to")) options->to = ParseRangeTime("--to", *to);
  if (options->to && *options->to <= options->from) {
    throw UsageError{"--to must come after --from"};
  }
  if (auto fps = line.Value("--fps")) {
    options->fps = ParseWholeNumber("--fps", *fps, 1, kMaxFps);
  }
  if (auto scale = line.Value("--scale")) {
    options->scale = ParseWholeNumber("--scale", *scale, 1, kMaxScale);
  }
  if (auto hold = line.Value("--finale-seconds")) {
    options->finale_hold =
        ParseWholeNumber("--finale-seconds", *hold, 0, kMaxFinaleSeconds) *
        kSecond;
  }
  if (auto page = line.Value("--page-seconds")) {
    options->page_time =
        ParseWholeNumber("--page-seconds", *page, 1, kMaxPageSeconds) * kSecond;
  }
  if (auto budget = line.Value("--heap-budget")) {
    options->heap_budget =
        ParseWholeNumber("--heap-budget", *budget, 0, 1000000);
  }
  if (auto lang = line.Value("--lang")) {
    if (!IsLanguageTag(*lang)) {
      throw UsageError{"--lang \"" + *lang +
                       "\": expected a language tag such as de or pt-BR"};
    }
    options->lang = *lang;
  }
  if (auto data = line.Value("--data")) {
    std::error_code ec;
    if (!fs::is_directory(*data, ec)) {
      throw UsageError{"--data \"" + *data + "\": no such folder"};
    }
    options->data_dir = *data;
  }
}

// --preview: a sheet of the show as it plays by itself, so nothing that
// changes the show or shapes a recording goes with it.
void ReadPreview(const CommandLine& line, const std::string& preview,
                 const std::vector<std::string>& outputs, bool no_autoplay,
                 RenderOptions* options) {
  if (preview.empty()) throw UsageError{"the --preview name is empty"};
  if (!outputs.empty()) {
    throw UsageError{"\"" + outputs[0] +
                     "\": --preview writes the contact sheet instead of an "
                     "output"};
  }
  const std::string refused = " is for a recording, not a --preview";
  for (const char* name : {"--keys", "--from", "--to", "--fps", "--scale",
                           "--finale-seconds", "--heap-budget"}) {
    if (line.Value(name)) throw UsageError{name + refused};
  }
  if (no_autoplay) throw UsageError{"--no-autoplay" + refused};
  if (options->loop) throw UsageError{"--loop" + refused};
  ReadValues(line, options);
  options->preview = preview;
  options->output = preview;
}

int ReportInterrupted(int signal, std::ostream& err) {
  err << "yule-render: interrupted by " << SignalName(signal) << "\n";
  return kExitSignalBase + signal;
}

// A show that did not end well, reported after its own line: the exit code,
// 0 when it ended well.
int ReportFailedShow(const RenderOutcome& outcome, const DataFolder& data,
                     std::ostream& err) {
  if (outcome.interrupted_by != 0) {
    return ReportInterrupted(outcome.interrupted_by, err);
  }
  if (outcome.exit_code != 0 && IsFileError(outcome.exit_code)) {
    PrintLine(err, "yule-render", DescribeDataFolder(data));
  }
  return outcome.exit_code;
}

// A page is played far from its sender, who may never open it: the show
// plays here first, headless and unrecorded, as the page's viewer would
// leave it to autoplay. The exit code of a show that would not end well
// (its run-time error, as a recording reports it), else 0.
int PlayPageFirst(const RenderOptions& options, const DataFolder& data,
                  std::ostream& err) {
  RenderOptions trial = options;
  trial.quiet = true;
  trial.err_is_terminal = false;  // no progress line for this
  NullSink sink;
  std::ostringstream closing;  // stays empty: the trial is quiet
  return ReportFailedShow(RenderShow(trial, sink, closing, err), data, err);
}

// Renders into the staged output and commits it; the closing text goes to
// `closing`, what was written to `summary`. The exit code.
int RenderInto(StagedOutput& staged, const RenderOptions& options,
               const DataFolder& data, std::ostream& closing, std::ostream& err,
               RenderSummary* summary) {
  std::unique_ptr<FrameSink> sink = options.format->make_sink(
      staged.temporary(),
      SinkSettings{options.from, options.scale, options.loop, options.fps});
  const RenderOutcome outcome = RenderShow(options, *sink, closing, err);
  if (const int code = ReportFailedShow(outcome, data, err); code != 0) {
    return code;
  }
  if (sink->frames_written() == 0) {
    char end[32];
    std::snprintf(end, sizeof end, "%.2f",
                  static_cast<double>(outcome.end) / kSecond);
    throw RenderError{std::string("nothing to write: the show ended at ") +
                      end + " s, before --from"};
  }
  summary->frames = sink->frames_written();
  summary->length = outcome.end - options.from;
  sink.reset();
  staged.Commit();
  return 0;
}

// The show's files that a page carries, those of them that `folder` holds.
PageData ReadPageData(const fs::path& folder) {
  // The page takes no file larger than this, as it takes no larger drop.
  constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;
  PageData data;
  for (const fs::path& path : ShowFiles(folder)) {
    std::error_code ec;
    // One of the optional files (a required one stopped the show first).
    if (!fs::is_regular_file(path, ec)) continue;
    if (fs::file_size(path, ec) > kMaxFileBytes) {
      throw RenderError{path.string() + " is larger than 16 MB"};
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (in.bad() || !in.is_open()) {
      throw RenderError{path.string() + ": cannot read"};
    }
    data.emplace_back(path.filename().string(), std::move(bytes));
  }
  return data;
}

// A page file: the browser player with the data folder's files.
int WritePage(StagedOutput& staged, const RenderOptions& options,
              const std::optional<WebPlayer>& player, std::ostream& err) {
  const PageData data = ReadPageData(options.data_dir);
  const std::optional<std::string> page = MakePageFile(
      *player, data, MakePageCard(data, options.data_dir, options.lang));
  if (!page) throw RenderError{"this browser player's page cannot be filled"};
  if (const std::string why =
          WriteFileBytes(staged.temporary(), O_TRUNC, *page);
      !why.empty()) {
    throw RenderError{staged.temporary().string() + ": " + why};
  }
  staged.Commit();
  // What a mail or a chat comfortably takes.
  constexpr std::size_t kPageBudget = 1 << 20;
  if (page->size() > kPageBudget) {
    PrintLine(err, "yule-render",
              "warning: " + options.output.string() + " is " +
                  std::to_string(page->size() / 1024) + " KB, more than 1 MB");
  }
  return 0;
}

// RenderInto with every failure reported on `err`. The exit code.
int Render(const RenderOptions& options, const DataFolder& data,
           std::ostream& closing, std::ostream& err, RenderSummary* summary) {
  std::optional<WebPlayer> player;
  if (options.format->need == OutputNeed::kBrowserPlayer) {
    player = FindWebPlayer(options.web_player_places.value_or(
        WebPlayerPlaces(DefaultDataPlaces())));
    if (!player) {
      err << "yule-render: this yule has no browser player for a page (a "
             "build with emscripten makes it: scripts/build-web.sh)\n";
      return kExitUnavailable;
    }
  }
  try {
    // The video libraries before the staged output: some end the process
    // themselves when memory runs out as they load, and must find nothing
    // to leave behind.
    LoadWhatItNeeds(*options.format);
    if (player) {
      if (const int code = PlayPageFirst(options, data, err); code != 0) {
        return code;
      }
    }
    StagedOutput staged(options.output, options.format->folder());
    try {
      const int code =
          player ? WritePage(staged, options, player, err)
                 : RenderInto(staged, options, data, closing, err, summary);
      if (const std::string note = staged.Note(); !note.empty()) {
        PrintLine(err, "yule-render", "warning: " + note);
      }
      return code;
    } catch (RenderError& error) {
      error.message = staged.NameOutput(std::move(error.message));
      throw;
    }
  } catch (const RenderError& error) {
    // A stop cuts short a wait for a FIFO's reader, or a write into it.
    if (options.stop != nullptr && options.stop->raised() != 0) {
      return ReportInterrupted(options.stop->raised(), err);
    }
    PrintLine(err, "yule-render", error.message);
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
  return kExitFailed;
}

// The contact sheet of the data folder's show. The exit code.
int WritePreview(const RenderOptions& options, const DataFolder& data,
                 std::ostream& err) {
  const FolderSource files(options.data_dir, [&options] {
    if (options.stop != nullptr && options.stop->raised() != 0) {
      throw HostStop{};
    }
  });
  try {
    PreviewOutput sheet(options.preview);
    const int code = sheet.Write(files, err);
    if (IsFileError(code)) {
      PrintLine(err, "yule-render", DescribeDataFolder(data));
    }
    if (code != 0) return code;
    if (const std::string note = sheet.Note(); !note.empty()) {
      PrintLine(err, "yule-render", "warning: " + note);
    }
    if (!options.quiet) {
      PrintLine(err, "yule-render",
                "wrote " + options.preview.string() + ", the contact sheet");
    }
    return 0;
  } catch (const RenderError& error) {
    PrintLine(err, "yule-render", error.message);
    return kExitCantCreat;
  } catch (const HostStop&) {
    return ReportInterrupted(options.stop->raised(), err);
  } catch (const TimeLimitReached&) {
    err << "yule-render: the show was still running after 10 minutes of "
           "emulated time\n";
  } catch (const std::bad_alloc&) {
    err << "yule-render: out of memory\n";
  }
  return kExitFailed;
}

// The closing text, once the output is in place or gone: a reader that
// closes early cannot cost the render. False when it could not be written.
bool WriteClosingText(TextSpool& text, std::ostream& out, std::ostream& err) {
  if (!text.error().empty()) {
    PrintLine(
        err, "yule-render",
        "cannot keep the closing text for standard output: " + text.error());
    return false;
  }
  if (text.empty()) return true;
  errno = 0;
  if (text.CopyTo(out)) return true;
  const int error = errno;
  err << "yule-render: cannot write the closing text to standard output"
      << (error != 0 ? std::string(": ") + std::strerror(error) : "") << "\n";
  return false;
}

}  // namespace

std::optional<RenderOptions> ParseRenderCommandLine(
    const std::vector<std::string>& args, RenderOptions process,
    std::ostream& out) {
  CommandLine line("yule-render", std::string(kHelpUsage) + OutputHelp() +
                                      kHelpRest + KeyScriptHelp() + kHelpEnd);
  // --heap-budget N is left out of the help: a test aid that lets the
  // show's out-of-memory ends be tried from outside.
  for (const char* name :
        {"--keys", "--from", "--to", "--data", "--lang", "--fps", "--scale",
         "--finale-seconds", "--page-seconds", "--heap-budget", "--preview"}) {
    line.AddValue(name, "VALUE");
  }
  bool no_autoplay = false;
  line.AddFlag("--no-autoplay", &no_autoplay);
  line.AddFlag("--quiet", &process.quiet);
  line.AddFlag("--loop", &process.loop);
  std::vector<std::string> outputs;
  line.TakeArguments(&outputs);
  if (!line.Parse(args, out)) return std::nullopt;
  RenderOptions options = std::move(process);
  if (auto preview = line.Value("--preview")) {
    ReadPreview(line, *preview, outputs, no_autoplay, &options);
    return options;
  }
  if (outputs.empty()) throw UsageError{"no output given"};
  if (outputs.size() > 1) {
    throw UsageError{"more than one output: \"" + outputs[0] + "\" and \"" +
                     outputs[1] + "\""};
  }
  options.autoplay = !no_autoplay;
  ReadValues(line, &options);
  ClassifyOutput(outputs[0], &options);
  RefuseMismatchedOptions(line, options);
  return options;
}

int RenderMain(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err, RenderOptions process) {
  std::optional<RenderOptions> options;
  std::ostringstream answer;  // --help or --version
  try {
    options = ParseRenderCommandLine(args, std::move(process), answer);
  } catch (const UsageError& error) {
    PrintLine(err, "yule-render",
              error.message + " (yule-render --help tells more)");
    return kExitUsage;
  }
  if (!options) {
    return WriteAndFlush(out, answer.str(), "yule-render", err) ? 0
                                                                : kExitFailed;
  }
  // The closing text would end up in the middle of the output's bytes.
  if (IsStandardOutput(options->output)) options->quiet = true;
  const DataFolder data = ChooseDataFolder(options->data_dir);
  options->data_dir = data.folder;
  // Before any work: the render would replace a file it plays.
  if (const std::optional<InputAsOutput> same =
          FindInputAsOutput(ShowFiles(data.folder), {options->output})) {
    PrintLine(err, "yule-render", DescribeInputAsOutput(*same));
    return kExitUsage;
  }
  WarnOfDataFolder("yule-render", data, err);
  if (!options->preview.empty()) return WritePreview(*options, data, err);
  // Kept until the output is in place, in the temporary folder past a
  // megabyte.
  TextSpool spool(TemporaryFolder());
  std::ostream closing(&spool);
  RenderSummary summary;
  const int code = Render(*options, data, closing, err, &summary);
  if (!WriteClosingText(spool, out, err) && code == 0) {
    return kExitFailed;
  }
  // Last, so that it is what a terminal shows at the end. The output is in
  // place: a line that cannot be made for want of memory is left out.
  if (code == 0 && !options->quiet) {
    try {
      PrintLine(err, "yule-render", DescribeRender(*options, summary));
    } catch (const std::bad_alloc&) {
    }
  }
  return code;
}

}  // namespace yule
