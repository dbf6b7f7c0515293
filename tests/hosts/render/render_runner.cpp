/*
 * Calls RenderMain inside the test process with string streams for its output, and reads back what
 * a render leaves: the frame list, a decoded picture's pixels, a folder's entries. Rows from
 * ReadFrameRows can go on to SceneRows, which keeps their order. No helper asserts anything; the
 * calling test judges the results.
 */
#include "hosts/render/render_runner.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace yule::testing {

RenderRunResult RunRender(const std::filesystem::path& data_dir,
                          const std::vector<std::string>& args,
                          RenderOptions process) {
  std::ostringstream out;
  std::ostringstream err;
  // The argument replaces any data_dir already set in `process`, which is a copy, so the caller's
  // options stay unchanged.
  process.data_dir = data_dir;
  RenderRunResult result;
  result.code = RenderMain(args, out, err, process);
  result.out = out.str();
  result.err = err.str();
  return result;
}

std::optional<std::vector<FrameRow>> ReadFrameRows(
    const std::filesystem::path& dir) {
  std::ifstream in(dir / "frames.tsv", std::ios::binary);
  std::string line;
  if (!std::getline(in, line) || line != "refresh\ttime_us\tscene\tfile") {
    return std::nullopt;
  }
  std::vector<FrameRow> rows;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    FrameRow row;
    std::string refresh;
    std::string time;
    // The last read takes the rest of the line, so a fifth field lands in `file` with its tab: "0,
    // 0, a, b, c" split by tabs gives "b\tc" and is refused. An empty last field fails the read
    // too.
    if (!std::getline(fields, refresh, '\t') ||
        !std::getline(fields, time, '\t') ||
        !std::getline(fields, row.scene, '\t') ||
        !std::getline(fields, row.file) ||
        row.file.find('\t') != std::string::npos) {
      return std::nullopt;
    }
    row.refresh = std::stoll(refresh);
    row.time_us = std::stoll(time);
    rows.push_back(row);
  }
  return rows;
}

std::vector<FrameRow> SceneRows(const std::vector<FrameRow>& rows,
                                const std::string& scene) {
  std::vector<FrameRow> selected;
  for (const FrameRow& row : rows) {
    if (row.scene == scene) selected.push_back(row);
  }
  return selected;
}

std::vector<int> RowsWithColour(const IndexedPicture& picture, std::uint8_t a,
                                std::uint8_t b) {
  std::vector<int> found;
  for (int y = 0; y < picture.height; ++y) {
    // Rows lie one after another without padding: at width 320, row 2 starts at pixel 640.
    const auto begin = picture.pixels.begin() + y * picture.width;
    if (std::any_of(begin, begin + picture.width,
                    [&](std::uint8_t p) { return p == a || p == b; })) {
      found.push_back(y);
    }
  }
  return found;
}

std::vector<std::string> FolderEntries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // The iterator's order is unspecified; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

bool ProgramOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::istringstream dirs(path);
  std::string dir;
  // An empty entry between two colons leaves the bare name, which is looked up in the current
  // folder.
  while (std::getline(dirs, dir, ':')) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

}  // namespace yule::testing
