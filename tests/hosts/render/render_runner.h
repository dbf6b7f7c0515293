#ifndef YULE_TESTS_RENDER_RENDER_RUNNER_H_
#define YULE_TESTS_RENDER_RENDER_RUNNER_H_

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hosts/render/decoders.h"
#include "hosts/render/render_main.h"

namespace yule::testing {

struct RenderRunResult {
  int code = 0;
  std::string out;
  std::string err;
};

// yule-render as a library call, reading the show's files from `data_dir`.
RenderRunResult RunRender(const std::filesystem::path& data_dir,
                          const std::vector<std::string>& args,
                          RenderOptions process = {});

struct FrameRow {
  std::int64_t refresh = 0;
  std::int64_t time_us = 0;
  std::string scene;
  std::string file;
};

// The rows of a frame folder's frames.tsv; null when its header is wrong or a
// row does not have its four fields.
std::optional<std::vector<FrameRow>> ReadFrameRows(
    const std::filesystem::path& dir);

// The rows of one scene.
std::vector<FrameRow> SceneRows(const std::vector<FrameRow>& rows,
                                const std::string& scene);

// Rows y with a pixel of colour a or b, in a decoded frame.
std::vector<int> RowsWithColour(const IndexedPicture& picture, std::uint8_t a,
                                std::uint8_t b);

// The entries of a folder, by name.
std::vector<std::string> FolderEntries(const std::filesystem::path& dir);

// True when `name` is found on PATH.
bool ProgramOnPath(const std::string& name);

}  // namespace yule::testing

#endif  // YULE_TESTS_RENDER_RENDER_RUNNER_H_
