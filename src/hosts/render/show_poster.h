#ifndef YULE_HOSTS_RENDER_SHOW_POSTER_H_
#define YULE_HOSTS_RENDER_SHOW_POSTER_H_

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/types.h"

namespace yule {

// A picture of RGB pixels, 3 bytes each, row after row.
struct RgbPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

// The instants of the README's picture, in emulated time: the end of the
// zoom, the outline over the fading tree, the bow, the banner, the last
// page of the letter under its snow, and the globe's greeting.
inline constexpr std::array<Nanos, 6> kPosterMoments = {
    3'000 * kMillisecond,  4'500 * kMillisecond,  20'850 * kMillisecond,
    22'000 * kMillisecond, 37'500 * kMillisecond, 42'500 * kMillisecond};

// The still a page opens on: the opening picture and the banner.
inline constexpr std::array<Nanos, 2> kCardMoments = {3'000 * kMillisecond,
                                                      22'000 * kMillisecond};

// The show played headless from `data_dir` (the letter paged through as
// yule-render does, a page every 4 s), and the picture on the display at
// each moment, each at `scale` times 320x240 (2: 640x480, as the window
// shows it), in rows of three with a black gap between. Throws RenderError.
RgbPicture MakeShowPoster(const std::filesystem::path& data_dir,
                          std::span<const Nanos> moments = kPosterMoments,
                          int scale = 2);

}  // namespace yule

#endif  // YULE_HOSTS_RENDER_SHOW_POSTER_H_
