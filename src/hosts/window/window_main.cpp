#include "hosts/window/window_main.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <sstream>

#include "cli/command_line.h"
#include "cli/data_folder.h"
#include "cli/screenshot_folder.h"
#include "cli/yule_command_line.h"
#include "hosts/window/window_host.h"
#include "hosts/window/window_report.h"
#include "platform/folder_source.h"
#include "platform/front_end.h"
#include "platform/platform.h"
#include "process/exit_codes.h"
#include "process/stop_signals.h"
#include "process/terminal_text.h"
#include "sequence/run_show.h"

namespace yule {
namespace {

// Seconds since local midnight, as the PC's clock would start the day.
double TimeOfDay() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
}

// Where F12 saves: the current folder, or the pictures folder when the show
// was started from the desktop menu (in the home folder).
std::filesystem::path ScreenshotFolderOfThisProcess() {
  std::error_code ec;
  const std::filesystem::path current = std::filesystem::current_path(ec);
  if (ec) return ".";
  const std::filesystem::path folder =
      ScreenshotFolder(current, DesktopFoldersOfThisProcess());
  // The current folder's screenshots are named as short as they can be.
  return folder == current ? "." : folder;
}

// Where the window benchmark wants the report of the run, if it does.
const char* ReportPath() {
  const char* path = std::getenv("YULE_WINDOW_REPORT");
  return path != nullptr && *path != 0 ? path : nullptr;
}

// Plays the show in the open window, with the show on a thread of its own
// and the window on this one; what the show throws comes back here. The
// exit code.
int PlayInWindow(WindowHost& host, const DataFolder& data,
                 const StopSignals& signals, std::ostream& out,
                 std::ostream& err) {
  const FolderSource files(data.folder,
                           [&host] { host.front_end().CheckRead(); });
  PlatformOptions options;
  options.files = &files;
  options.start_time_of_day = TimeOfDay();
  options.out = &out;
  options.err = &err;
  options.out_is_terminal = isatty(STDOUT_FILENO) == 1;
  bool interrupted = false;
  const int code = host.Run([&] {
    try {
      Platform platform(host.front_end(), options);
      return RunShow(platform);
    } catch (const HostStop&) {
      // A signal came while a huge file was being read.
      interrupted = true;
      err << "yule: interrupted by " << SignalName(signals.raised()) << '\n';
      return kExitSignalBase + signals.raised();
    }
  });
  if (!interrupted && IsFileError(code)) {
    PrintLine(err, "yule", DescribeDataFolder(data));
  }
  return code;
}

}  // namespace

int WindowMain(const std::vector<std::string>& args, std::ostream& out,
               std::ostream& err) {
  std::optional<YuleOptions> command_line;
  std::ostringstream answer;  // --help or --version
  try {
    command_line = ParseYuleCommandLine(args, answer);
  } catch (const UsageError& error) {
    PrintLine(err, "yule", error.message + " (yule --help tells more)");
    return kExitUsage;
  }
  if (!command_line)
    return WriteAndFlush(out, answer.str(), "yule", err) ? 0 : 1;

  const StopSignals signals;
  WindowHost::Options host_options;
  host_options.signals = &signals;
  host_options.screenshot_dir = ScreenshotFolderOfThisProcess();
  host_options.err = &err;
  host_options.record = ReportPath() != nullptr;
  if (!command_line->no_wait) host_options.text_hold = std::chrono::seconds(30);
  WindowHost host(host_options);
  std::string error;
  if (!host.Open(&error)) {
    PrintLine(err, "yule",
              "cannot open a window (" + error + "); try yule-render show.gif");
    return 1;
  }
  const DataFolder data = ChooseDataFolder(command_line->data_dir);
  WarnOfDataFolder("yule", data, err);
  const int code = PlayInWindow(host, data, signals, out, err);
  if (host_options.record &&
      !WriteWindowReport(ReportPath(), host.report(), &error)) {
    PrintLine(err, "yule", error);
  }
  return code;
}

}  // namespace yule
