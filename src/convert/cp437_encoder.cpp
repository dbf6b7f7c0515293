#include "convert/cp437_encoder.h"

#include <new>
#include <stdexcept>

#include "process/out_of_memory.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);
// More than a conversion module needs to load.
constexpr std::size_t kModuleProbe = 4 << 20;

}  // namespace

Cp437Encoder::Cp437Encoder()
    : exact_(iconv_open("CP437", "UTF-8")),
      near_(iconv_open("CP437//TRANSLIT", "UTF-8")),
      locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr)) {
  if (exact_ != kNoConversion && near_ != kNoConversion) return;
  Release();
  // The C library's own code page cannot be missing; its module does not
  // load when memory runs out, and iconv says no more than "invalid".
  if (CannotAllocate(kModuleProbe)) throw std::bad_alloc();
  throw std::runtime_error("iconv has no code page 437");
}

Cp437Encoder::~Cp437Encoder() { Release(); }

void Cp437Encoder::Release() {
  if (locale_ != nullptr) freelocale(locale_);
  if (exact_ != kNoConversion) iconv_close(exact_);
  if (near_ != kNoConversion) iconv_close(near_);
}

bool Cp437Encoder::Run(iconv_t cd, const std::string& utf8, std::string& out) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  std::string in = utf8;
  char buffer[32];
  char* in_ptr = in.data();
  std::size_t in_left = in.size();
  char* out_ptr = buffer;
  std::size_t out_left = sizeof buffer;
  if (iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) ==
          static_cast<std::size_t>(-1) ||
      in_left != 0)
    return false;
  out.assign(buffer, out_ptr);
  return !out.empty();
}

Cp437Encoder::Result Cp437Encoder::Encode(char32_t code_point) {
  const std::string utf8 = Utf8Of(code_point);
  Result result;
  if (Run(exact_, utf8, result.bytes)) return result;
  result.exact = false;
  const locale_t previous =
      locale_ != nullptr ? uselocale(locale_) : static_cast<locale_t>(nullptr);
  if (!Run(near_, utf8, result.bytes)) result.bytes.assign(1, '?');
  if (previous != nullptr) uselocale(previous);
  return result;
}

}  // namespace yule::convert
