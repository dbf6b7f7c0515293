/*
 * Builds the closing line of a render from the sizes found on disk, the traits of the output
 * format and the counts in the summary. Sizes are read at the moment of the call, so the output
 * must already be at its final path. File system errors are not reported: what can't be read adds
 * nothing to the size.
 */
#include "hosts/render/render_summary.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "frame/frame_image.h"

namespace yule {
namespace {

namespace fs = std::filesystem;

// The output's bytes on disk; a folder's regular files summed.
std::uintmax_t OutputBytes(const fs::path& output) {
  std::error_code ec;
  if (!fs::is_directory(output, ec)) {
    const std::uintmax_t size = fs::file_size(output, ec);
    return ec ? 0 : size;
  }
  std::uintmax_t total = 0;
  // An error while listing ends the loop with the sum so far; an error on one file leaves out only
  // that file. Subfolders are not entered.
  for (fs::directory_iterator it(output, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::error_code file_ec;
    if (!it->is_regular_file(file_ec)) continue;
    const std::uintmax_t size = it->file_size(file_ec);
    if (!file_ec) total += size;
  }
  return total;
}

}  // namespace

std::string ReadableSize(std::uintmax_t bytes) {
  constexpr std::uintmax_t kKilo = 1024;
  const double value = static_cast<double>(bytes);
  char text[32];
  // The unit is chosen before rounding: 1536 gives 1.5 KB, and 1048575 gives 1024.0 KB, not 1.0
  // MB.
  if (bytes < kKilo) {
    std::snprintf(text, sizeof text, "%ju bytes", bytes);
  } else if (bytes < kKilo * kKilo) {
    std::snprintf(text, sizeof text, "%.1f KB", value / kKilo);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", value / (kKilo * kKilo));
  }
  return text;
}

std::string DescribeRender(const RenderOptions& options,
                           const RenderSummary& summary) {
  const std::string size = ReadableSize(OutputBytes(options.output));
  // The format must be set: it is used without a null check.
  const OutputFormat& format = *options.format;
  if (!format.records()) {
    return "wrote " + options.output.string() + " (" + size + ", a " +
           std::string(format.noun) + " that plays the show in a browser)";
  }
  const OutputSize picture(options.scale);
  char details[96];
  std::snprintf(details, sizeof details, "%dx%d, %lld frames, %.2f s",
                format.scaled ? picture.width() : kScreenWidth,
                format.scaled ? picture.height() : kScreenHeight,
                static_cast<long long>(summary.frames),
                static_cast<double>(summary.length) / kSecond);
  const std::string name =
      options.output.string() + (format.folder() ? std::string("/") : "");
  return "wrote " + name + " (" + size + ", " + details + ")";
}

}  // namespace yule
