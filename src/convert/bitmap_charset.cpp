#include "convert/bitmap_charset.h"

#include <iconv.h>

#include <array>
#include <new>

#include "convert/convert_error.h"
#include "process/out_of_memory.h"

namespace yule::convert {
namespace {

const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);
// More than a conversion module needs to load.
constexpr std::size_t kModuleProbe = 4 << 20;

// iconv's conversion into UTF-32, closed however the reading ends.
class ToUtf32 {
 public:
  explicit ToUtf32(const std::string& charset)
      : cd_(iconv_open("UTF-32LE", charset.c_str())) {}
  ToUtf32(const ToUtf32&) = delete;
  ToUtf32& operator=(const ToUtf32&) = delete;
  ~ToUtf32() {
    if (opened()) iconv_close(cd_);
  }

  bool opened() const { return cd_ != kNoConversion; }

  // The one character that the byte is, or 0 when it is none.
  char32_t Convert(unsigned char byte) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char in[1] = {static_cast<char>(byte)};
    std::array<unsigned char, 8> out{};
    char* in_ptr = in;
    std::size_t in_left = 1;
    char* out_ptr = reinterpret_cast<char*>(out.data());
    std::size_t out_left = out.size();
    if (iconv(cd_, &in_ptr, &in_left, &out_ptr, &out_left) ==
            static_cast<std::size_t>(-1) ||
        out_left != out.size() - 4)
      return 0;
    return out[0] | out[1] << 8 | out[2] << 16 |
           static_cast<char32_t>(out[3]) << 24;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::map<char32_t, unsigned> CharsetCodes(const std::string& registry,
                                          const std::string& encoding,
                                          const std::string& name) {
  const std::string charset = registry + "-" + encoding;
  // iconv knows ISO8859-2 and KOI8-R whole, and CP1251 without its vendor.
  ToUtf32 whole(charset);
  ToUtf32 bare(encoding);
  ToUtf32& conversion = whole.opened() ? whole : bare;
  if (!conversion.opened()) {
    if (CannotAllocate(kModuleProbe)) throw std::bad_alloc();
    throw ConvertError(kExitDataErr, name + " is in the encoding " + charset +
                                         ", which has no mapping to "
                                         "Unicode");
  }
  std::map<char32_t, unsigned> codes;
  for (unsigned code = 1; code < 256; ++code)
    if (const char32_t character = conversion.Convert(code))
      codes.try_emplace(character, code);
  return codes;
}

}  // namespace yule::convert
