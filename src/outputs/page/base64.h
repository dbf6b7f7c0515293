#ifndef YULE_OUTPUTS_PAGE_BASE64_H_
#define YULE_OUTPUTS_PAGE_BASE64_H_

#include <string>
#include <string_view>

namespace yule {

// Bytes as base64 with padding, in one line (the standard alphabet).
std::string Base64(std::string_view bytes);

}  // namespace yule

#endif  // YULE_OUTPUTS_PAGE_BASE64_H_
