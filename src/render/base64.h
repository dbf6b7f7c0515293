#ifndef YULE_RENDER_BASE64_H_
#define YULE_RENDER_BASE64_H_

#include <string>
#include <string_view>

namespace yule {

// Bytes as base64 with padding, in one line (the standard alphabet).
std::string Base64(std::string_view bytes);

}  // namespace yule

#endif  // YULE_RENDER_BASE64_H_
