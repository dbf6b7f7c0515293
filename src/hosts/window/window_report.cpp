/*
 * Writes a run's report as text and works out which changed frames were never presented.
 */
#include "hosts/window/window_report.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace yule {

bool WriteWindowReport(const std::filesystem::path& path,
                       const WindowReport& report, std::string* error) {
  std::ofstream out(path);
  out << "scene\ttime_us\tlate_us\n";
  for (const WindowReport::Scene& scene : report.scenes) {
    out << scene.name << '\t' << scene.time / kMicrosecond << '\t'
        << scene.late / kMicrosecond << '\n';
  }
  // binary_search needs sorted input, and the report itself is const, so a copy is sorted.
  std::vector<std::int64_t> presented = report.presented;
  std::sort(presented.begin(), presented.end());
  std::vector<std::int64_t> missed;
  // With changed 3, 5, 9 and presented 3, 9, only 5 is left: a count of 1 and the list "5".
  std::copy_if(report.changed.begin(), report.changed.end(),
               std::back_inserter(missed), [&](std::int64_t k) {
                 return !std::binary_search(presented.begin(), presented.end(),
                                            k);
               });
  out << "changed\t" << report.changed.size() << '\n'
      << "presented\t" << report.presented.size() << '\n'
      << "missed\t" << missed.size() << '\n'
      << "rebases\t" << report.rebases << '\n'
      << "missed_refreshes\t";
  for (std::size_t i = 0; i < missed.size(); ++i) {
    out << (i > 0 ? "," : "") << missed[i];
  }
  out << '\n';
  // Closing flushes the buffer, so the test below also catches a late write error, besides a file
  // that did not open.
  out.close();
  if (!out) *error = "cannot write " + path.string();
  return static_cast<bool>(out);
}

}  // namespace yule
