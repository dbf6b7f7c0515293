/*
 * Unpacks gzip data in memory, chunk by chunk, into one growing buffer and through all its
 * members. The size limit is checked before each chunk and once more at the end, so a small file
 * that unpacks to a huge one is stopped at most one chunk past the limit.
 */
#include "convert/gzip_reader.h"

#include <zlib.h>

#include <new>

#include "convert/convert_error.h"

namespace yule::convert {
namespace {

// Bytes unpacked at a time.
constexpr std::size_t kChunk = 64 << 10;

// zlib's stream, ended however the unpacking ends.
class Inflater {
 public:
  Inflater() {
    // Adding 16 to the window bits makes zlib accept the gzip wrapper and no other. If this
    // throws, the destructor does not run, as the object was never completed.
    if (inflateInit2(&stream_, 16 + MAX_WBITS) != Z_OK) throw std::bad_alloc();
  }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() { inflateEnd(&stream_); }

  // A reference, so that Gunzip sets the buffers on the very stream the destructor ends.
  z_stream& stream() { return stream_; }

 private:
  z_stream stream_{};
};

// The limit is named in whole MiB: 64 << 20 bytes reads as 64.
[[noreturn]] void TooLarge(const std::string& name, std::size_t max_bytes) {
  throw ConvertError(kExitDataErr, name + " unpacks to more than " +
                                       std::to_string(max_bytes >> 20) +
                                       " MiB");
}

[[noreturn]] void Damaged(const std::string& name) {
  throw ConvertError(kExitDataErr,
                     name + " is a damaged or cut-short gzip file");
}

}  // namespace

bool IsGzip(std::span<const std::uint8_t> bytes) {
  // The size is tested first, so inputs of zero or one byte are not indexed.
  return bytes.size() >= 2 && bytes[0] == 0x1F && bytes[1] == 0x8B;
}

std::vector<std::uint8_t> Gunzip(std::span<const std::uint8_t> bytes,
                                 std::size_t max_bytes,
                                 const std::string& name) {
  Inflater inflater;
  z_stream& stream = inflater.stream();
  // zlib reads its input through a pointer to non-const; it never writes.
  stream.next_in = const_cast<Bytef*>(bytes.data());
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::vector<std::uint8_t> out;
  for (;;) {
    if (out.size() > max_bytes) TooLarge(name, max_bytes);
    const std::size_t done = out.size();
    out.resize(done + kChunk);
    stream.next_out = out.data() + done;
    stream.avail_out = static_cast<uInt>(kChunk);
    const int result = inflate(&stream, Z_NO_FLUSH);
    // Cuts off the part of the chunk inflate left unfilled, so that the size is again the count of
    // real bytes and the next round appends right after them.
    out.resize(out.size() - stream.avail_out);
    if (result == Z_MEM_ERROR) throw std::bad_alloc();
    if (result == Z_STREAM_END) {
      // Another member follows, as `cat a.gz b.gz` makes.
      if (stream.avail_in == 0) break;
      // Resets the decoder but keeps the input position. Whatever follows must be a gzip member
      // too, or the next inflate fails.
      if (inflateReset(&stream) != Z_OK) Damaged(name);
      continue;
    }
    // Input cut short ends here: with nothing left to read, inflate makes no progress and returns
    // Z_BUF_ERROR.
    if (result != Z_OK) Damaged(name);
  }
  if (out.size() > max_bytes) TooLarge(name, max_bytes);
  return out;
}

}  // namespace yule::convert
