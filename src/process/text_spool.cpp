/*
 * Holds text written through a stream buffer and replays it later. The first in_memory_ bytes stay
 * in kept_; later ones gather in pending_, which goes to a nameless file whenever it reaches
 * kBlock, the file being opened at the first such write. CopyTo sends kept_, the file and pending_
 * in that order, which is the order of arrival. After a failed write error_ is set, and bytes
 * spilled from then on are dropped.
 */
#include "process/text_spool.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace yule {
namespace {

// What goes to the file at a time, and what is read back at a time.
constexpr std::size_t kBlock = std::size_t{64} << 10;

bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

TextSpool::TextSpool(std::filesystem::path folder, std::size_t in_memory)
    : folder_(std::move(folder)), in_memory_(in_memory) {}

TextSpool::~TextSpool() {
  if (fd_ >= 0) ::close(fd_);
}

TextSpool::int_type TextSpool::overflow(int_type c) {
  // Returning eof would mean failure, so a call without a byte returns 0.
  if (traits_type::eq_int_type(c, traits_type::eof())) return 0;
  const char byte = traits_type::to_char_type(c);
  xsputn(&byte, 1);
  return c;
}

std::streamsize TextSpool::xsputn(const char* bytes, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  // Once bytes have spilled, none may join kept_, or they would be replayed too early. With
  // in_memory_ 10 and 8 bytes kept, a write of 5 keeps 2 and spills 3.
  const std::size_t kept =
      fd_ < 0 && pending_.empty()
          ? std::min(size, in_memory_ - std::min(in_memory_, kept_.size()))
          : 0;
  kept_.append(bytes, kept);
  if (kept < size) Spill(bytes + kept, size - kept);
  // The full count is returned even when spilling failed, so the failure shows in error_ and not
  // in the stream's state.
  return count;
}

void TextSpool::Spill(const char* bytes, std::size_t count) {
  if (!error_.empty()) return;
  pending_.append(bytes, count);
  if (pending_.size() >= kBlock) WriteOut();
}

bool TextSpool::OpenFile() {
  if (fd_ >= 0) return true;
  // A file without a name, where the folder's file system makes one; else
  // one whose name goes at once.
  fd_ = ::open(folder_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd_ >= 0) return true;
  std::string name = (folder_ / ".yule-XXXXXX").string();
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ >= 0) ::unlink(name.c_str());
  return fd_ >= 0;
}

void TextSpool::WriteOut() {
  if (!OpenFile() || !WriteAll(fd_, pending_.data(), pending_.size())) {
    Fail(errno);
    return;
  }
  pending_.clear();
}

void TextSpool::Fail(int error) {
  error_ = folder_.string() + ": " + std::strerror(error);
  pending_.clear();
  pending_.shrink_to_fit();
}

bool TextSpool::CopyTo(std::ostream& out) {
  out.write(kept_.data(), static_cast<std::streamsize>(kept_.size()));
  // Reading moves the offset that WriteOut writes at; a copy read to the end leaves it where the
  // next block belongs.
  if (fd_ >= 0 && ::lseek(fd_, 0, SEEK_SET) == 0) {
    std::vector<char> block(kBlock);
    for (;;) {
      const ssize_t n = ::read(fd_, block.data(), block.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      if (n == 0 || !out) break;
      out.write(block.data(), n);
    }
  } else if (fd_ >= 0) {
    return false;
  }
  out.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
  out.flush();
  return static_cast<bool>(out);
}

}  // namespace yule
