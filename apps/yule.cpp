// yule: the Christmas greeting show in a window.

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/data_folder.h"
#include "cli/screenshot_folder.h"
#include "cli/yule_command_line.h"
#include "hosts/window/window_host.h"
#include "platform/folder_source.h"
#include "platform/front_end.h"
#include "platform/platform.h"
#include "process/exit_codes.h"
#include "process/out_of_memory.h"
#include "process/std_streams.h"
#include "process/stop_signals.h"
#include "process/terminal_text.h"
#include "sequence/run_show.h"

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
      yule::ScreenshotFolder(current, yule::DesktopFoldersOfThisProcess());
  // The current folder's screenshots are named as short as they can be.
  return folder == current ? "." : folder;
}

// Where the window benchmark wants the report of the run, if it does.
const char* ReportPath() {
  const char* path = std::getenv("YULE_WINDOW_REPORT");
  return path != nullptr && *path != 0 ? path : nullptr;
}

[[noreturn]] void OnTerminate() { yule::TerminateAsOutOfMemory("yule", 1); }

// Ahead of the static initialisers, which allocate and may find no memory.
__attribute__((constructor(101))) void InstallTerminateHandler() {
  std::set_terminate(OnTerminate);
}

}  // namespace

// A failure to allocate, in the window or in the show, is reported in one
// place, once the window is gone.
int main(int argc, char** argv) try {
  // Before anything opens a file (SDL's display connection included), so
  // that none takes a standard stream's place.
  if (!yule::FillClosedStandardStreams()) return 1;
  std::optional<yule::YuleOptions> command_line;
  std::ostringstream answer;  // --help or --version
  try {
    command_line = yule::ParseYuleCommandLine(
        std::vector<std::string>(argv + 1, argv + argc), answer);
  } catch (const yule::UsageError& error) {
    yule::PrintLine(std::cerr, "yule",
                    error.message + " (yule --help tells more)");
    return yule::kExitUsage;
  }
  if (!command_line) {
    return yule::WriteAndFlush(std::cout, answer.str(), "yule", std::cerr) ? 0
                                                                           : 1;
  }

  yule::StopSignals signals;
  yule::WindowHost::Options host_options;
  host_options.signals = &signals;
  host_options.screenshot_dir = ScreenshotFolderOfThisProcess();
  host_options.record = ReportPath() != nullptr;
  if (!command_line->no_wait) host_options.text_hold = std::chrono::seconds(30);
  yule::WindowHost host(host_options);
  std::string error;
  if (!host.Open(&error)) {
    yule::PrintLine(
        std::cerr, "yule",
        "cannot open a window (" + error + "); try yule-render show.gif");
    return 1;
  }

  const yule::DataFolder data = yule::ChooseDataFolder(command_line->data_dir);
  yule::WarnOfDataFolder("yule", data, std::cerr);
  const yule::FolderSource files(data.folder,
                                 [&host] { host.front_end().CheckRead(); });
  yule::PlatformOptions options;
  options.files = &files;
  options.start_time_of_day = TimeOfDay();
  options.out_is_terminal = isatty(STDOUT_FILENO) == 1;
  bool interrupted = false;
  // The show on a thread of its own, the window on this one; what the show
  // throws comes back here.
  const int code = host.Run([&] {
    try {
      yule::Platform platform(host.front_end(), options);
      return yule::RunShow(platform);
    } catch (const yule::HostStop&) {
      // A signal came while a huge file was being read.
      interrupted = true;
      std::cerr << "yule: interrupted by " << yule::SignalName(signals.raised())
                << '\n';
      return yule::kExitSignalBase + signals.raised();
    }
  });
  if (!interrupted && yule::IsFileError(code)) {
    yule::PrintLine(std::cerr, "yule", yule::DescribeDataFolder(data));
  }
  if (host_options.record &&
      !yule::WriteWindowReport(ReportPath(), host.report(), &error)) {
    yule::PrintLine(std::cerr, "yule", error);
  }
  return code;
} catch (const std::bad_alloc&) {
  std::cerr << "yule: out of memory\n";
  return 1;
}
