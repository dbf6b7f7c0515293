#include "platform/sdl/window_report.h"

#include <algorithm>
#include <fstream>

namespace yule {

bool WriteWindowReport(const std::filesystem::path& path,
                       const WindowReport& report, std::string* error) {
  std::ofstream out(path);
  out << "scene\ttime_us\tlate_us\n";
  for (const WindowReport::Scene& scene : report.scenes) {
    out << scene.name << '\t' << scene.time / kMicrosecond << '\t'
        << scene.late / kMicrosecond << '\n';
  }
  std::vector<std::int64_t> presented = report.presented;
  std::sort(presented.begin(), presented.end());
  const auto missed =
      std::count_if(report.changed.begin(), report.changed.end(), [&](auto k) {
        return !std::binary_search(presented.begin(), presented.end(), k);
      });
  out << "changed\t" << report.changed.size() << '\n'
      << "presented\t" << report.presented.size() << '\n'
      << "missed\t" << missed << '\n'
      << "rebases\t" << report.rebases << '\n';
  out.close();
  if (!out) *error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

}  // namespace yule
