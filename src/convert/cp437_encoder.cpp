#include "convert/cp437_encoder.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "process/out_of_memory.h"
#include "utf8/utf8.h"

namespace yule::convert {
namespace {

// What iconv_open returns on failure. Release compares against it so that only opened descriptors
// are closed.
const iconv_t kNoConversion = reinterpret_cast<iconv_t>(-1);
// More than a conversion module needs to load.
constexpr std::size_t kModuleProbe = 4 << 20;

}  // namespace

Cp437Encoder::Cp437Encoder(CellMap cells)
    : cells_(std::move(cells)),
      exact_(iconv_open("CP437", "UTF-8")),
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
  // Clears any state a previous, perhaps failed, conversion left in the descriptor.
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
  // Empty output counts as failure, so that Encode moves on to its next attempt.
  return !out.empty();
}

// iconv writes '?' for a character it cannot transliterate; only one
// that is a question mark at heart (the full-width one) has it as its own.
bool Cp437Encoder::IsNoStandIn(char32_t code_point, const std::string& bytes) {
  if (bytes != "?") return false;
  const std::string utf8 = Utf8Of(code_point);
  utf8proc_uint8_t* compatible = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &compatible,
                   static_cast<utf8proc_option_t>(
                       UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_COMPAT));
  if (length < 0) throw std::bad_alloc();
  const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(
      compatible, &std::free);
  return std::string_view(reinterpret_cast<const char*>(compatible),
                          static_cast<std::size_t>(length)) != "?";
}

Cp437Encoder::Result Cp437Encoder::Encode(char32_t code_point) {
  // Printable ASCII is the same in code page 437.
  if (code_point >= 0x20 && code_point < 0x7F)
    return {std::string(1, static_cast<char>(code_point)), Fit::kExact};
  if (const auto cell = cells_.find(code_point); cell != cells_.end())
    return {std::string(1, static_cast<char>(cell->second)), Fit::kExact};
  if (const auto known = known_.find(code_point); known != known_.end())
    return known->second;
  Result result = Look(code_point);
  known_.emplace(code_point, result);
  return result;
}

Cp437Encoder::Result Cp437Encoder::Look(char32_t code_point) {
  const std::string utf8 = Utf8Of(code_point);
  Result result;
  if (Run(exact_, utf8, result.bytes)) return result;
  result.fit = Fit::kNear;
  const locale_t previous =
      locale_ != nullptr ? uselocale(locale_) : static_cast<locale_t>(nullptr);
  const bool near = Run(near_, utf8, result.bytes);
  if (previous != nullptr) uselocale(previous);
  if (!near || IsNoStandIn(code_point, result.bytes)) result = {"", Fit::kNone};
  return result;
}

}  // namespace yule::convert
