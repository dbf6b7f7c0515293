#ifndef YULE_HOSTS_RENDER_RENDER_SUMMARY_H_
#define YULE_HOSTS_RENDER_RENDER_SUMMARY_H_

#include <cstdint>
#include <string>

#include "hosts/render/render_options.h"
#include "platform/types.h"

namespace yule {

// What a finished render wrote.
struct RenderSummary {
  std::int64_t frames = 0;
  Nanos length = 0;  // how long it plays: the written part of the show
};

// The line a successful render ends with, once the output is in place:
// its name, its size on disk (a frame folder's files together), the
// picture size, the frames and the length (a page: what it is). Without a
// newline.
std::string DescribeRender(const RenderOptions& options,
                           const RenderSummary& summary);

// A size in bytes as people read it: 812 bytes, 47.1 KB, 3.4 MB (of 1024).
std::string ReadableSize(std::uintmax_t bytes);

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_RENDER_SUMMARY_H_
