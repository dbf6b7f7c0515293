#ifndef YULE_FRAME_LOOKS_H_
#define YULE_FRAME_LOOKS_H_

#include <memory>
#include <span>
#include <string_view>

#include "frame/look.h"

namespace yule {

// The look the hosts show pictures in.
inline constexpr std::string_view kDefaultLook = "sharp";

// The names of every look there is, the default first.
std::span<const std::string_view> LookNames();

// A new look of that name; none for a name no look has.
std::unique_ptr<Look> MakeLook(std::string_view name);

}  // namespace yule

#endif  // YULE_FRAME_LOOKS_H_
