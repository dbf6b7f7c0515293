#include "convert/picture_format.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "convert/pnm_reader.h"

namespace yule::convert {
namespace {

std::string_view Text(std::span<const std::uint8_t> bytes, std::size_t at,
                      std::size_t size) {
  if (at > bytes.size() || bytes.size() - at < size) return {};
  return {reinterpret_cast<const char*>(bytes.data() + at), size};
}

bool IsWebp(std::span<const std::uint8_t> bytes) {
  return Text(bytes, 0, 4) == "RIFF" && Text(bytes, 8, 4) == "WEBP";
}

bool IsTiff(std::span<const std::uint8_t> bytes) {
  // Classic TIFF (42) and BigTIFF (43), in either byte order.
  const std::string_view head = Text(bytes, 0, 4);
  return head == std::string_view("II*\0", 4) ||
         head == std::string_view("MM\0*", 4) ||
         head == std::string_view("II+\0", 4) ||
         head == std::string_view("MM\0+", 4);
}

// The file-type box that opens a HEIF file: its major brand, then its
// compatible brands, one of them a still picture's.
bool IsHeif(std::span<const std::uint8_t> bytes) {
  constexpr std::array<std::string_view, 10> kBrands = {
      "heic", "heix", "heim", "heis", "hevc",
      "hevx", "mif1", "msf1", "avif", "avis"};
  if (Text(bytes, 4, 4) != "ftyp") return false;
  const std::size_t size =
      std::size_t{bytes[0]} << 24 | bytes[1] << 16 | bytes[2] << 8 | bytes[3];
  if (size < 16 || size > bytes.size()) return false;
  for (std::size_t at = 8; at + 4 <= size; at += 4) {
    if (at == 12) continue;  // the minor version
    if (std::ranges::find(kBrands, Text(bytes, at, 4)) != kBrands.end())
      return true;
  }
  return false;
}

// XML text whose first element, within the first few kilobytes, is an
// svg: a byte-order mark, white space, a declaration, comments or a
// document type may come before it.
bool IsSvg(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kLookAhead = 4096;
  std::string_view text = Text(bytes, 0, std::min(bytes.size(), kLookAhead));
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || text[first] != '<') return false;
  return text.find("<svg") != std::string_view::npos;
}

}  // namespace

PictureFormat SniffPictureFormat(std::span<const std::uint8_t> bytes) {
  if (IsPnm(bytes)) return PictureFormat::kPnm;
  if (IsWebp(bytes)) return PictureFormat::kWebp;
  if (IsHeif(bytes)) return PictureFormat::kHeif;
  if (IsTiff(bytes)) return PictureFormat::kTiff;
  if (IsSvg(bytes)) return PictureFormat::kSvg;
  return PictureFormat::kOther;
}

}  // namespace yule::convert
