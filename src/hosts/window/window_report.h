#ifndef YULE_HOSTS_WINDOW_WINDOW_REPORT_H_
#define YULE_HOSTS_WINDOW_WINDOW_REPORT_H_

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/types.h"

namespace yule {

// What the window's machine did and what the window showed, kept when asked
// for (the window benchmark reads it).
struct WindowReport {
  struct Scene {
    std::string name;
    Nanos time = 0;  // the emulated instant
    Nanos late = 0;  // real time past that instant when the scene began
  };
  std::vector<Scene> scenes;
  // Refresh indices of the frames that changed, and of those the window
  // took and showed.
  std::vector<std::int64_t> changed;
  std::vector<std::int64_t> presented;
  int rebases = 0;
};

// Writes the report as tab-separated lines: a header, one line a scene
// (name, instant and lateness in microseconds), then the counts of changed,
// presented and missed frames and of real-time re-bases, and the refresh
// indices of the missed frames. False with the reason in *error.
bool WriteWindowReport(const std::filesystem::path& path,
                       const WindowReport& report, std::string* error);

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_WINDOW_REPORT_H_
