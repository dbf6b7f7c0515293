#ifndef YULE_OUTPUTS_PAGE_SHA256_H_
#define YULE_OUTPUTS_PAGE_SHA256_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace yule {

// The SHA-256 digest of `bytes`: what a page's Content-Security-Policy names
// its own inline scripts and styles by.
std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

}  // namespace yule

#endif  // YULE_OUTPUTS_PAGE_SHA256_H_
