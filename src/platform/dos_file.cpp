#include "platform/dos_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/halt.h"

namespace yule {
namespace {

constexpr int kCtrlZ = 0x1A;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;

// The place of the first `byte` in `bytes`, or its size.
std::size_t Find(std::span<const std::uint8_t> bytes, int byte) {
  const void* found = std::memchr(bytes.data(), byte, bytes.size());
  return found == nullptr
             ? bytes.size()
             : static_cast<std::size_t>(
                   static_cast<const std::uint8_t*>(found) - bytes.data());
}

bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name != "." &&
         name != "..";
}

int DosErrorFromErrno(int err) {
  switch (err) {
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
      return kPathNotFound;
    default:
      return kAccessDenied;
  }
}

}  // namespace

DosFile::DosFile(std::string name, int fd, ReadCheck check)
    : name_(std::move(name)),
      fd_(fd),
      check_(std::move(check)),
      buffer_(std::make_unique<std::uint8_t[]>(kBlock)) {}

DosFile::~DosFile() { close(fd_); }

std::size_t DosFile::ReadBlock(std::span<std::uint8_t> out) {
  // After a failed read, the position is unknown: nothing more is read.
  while (read_error_ == 0) {
    if (check_) check_();
    const ssize_t got = read(fd_, out.data(), out.size());
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) read_error_ = errno;
  }
  return 0;
}

std::span<const std::uint8_t> DosFile::Buffered() {
  if (begin_ == end_) {
    begin_ = 0;
    end_ = ReadBlock({buffer_.get(), kBlock});
  }
  return {buffer_.get() + begin_, end_ - begin_};
}

void DosFile::Consume(std::size_t count) {
  begin_ += std::min(count, end_ - begin_);
}

void DosFile::SkipHole() {
  if (begin_ != end_) return;
  const off_t at = lseek(fd_, 0, SEEK_CUR);
  if (at < 0) return;
    // No data after `at` (ENXIO): the rest of the file is one hole. A file
    // system without holes leaves the position where it was, and so does a C
    // library that cannot ask (the browser's, whose files are all in memory).
#ifdef SEEK_DATA
  if (lseek(fd_, at, SEEK_DATA) < 0 && errno == ENXIO) lseek(fd_, 0, SEEK_END);
#endif
}

std::size_t DosFile::Read(std::span<std::uint8_t> out) {
  std::size_t done = 0;
  while (done < out.size()) {
    const std::span<const std::uint8_t> ahead = Buffered();
    if (ahead.empty()) break;
    const std::size_t count = std::min(ahead.size(), out.size() - done);
    std::copy_n(ahead.data(), count, out.data() + done);
    Consume(count);
    done += count;
  }
  return done;
}

int DosFile::ReadByte() {
  const std::span<const std::uint8_t> ahead = Buffered();
  if (ahead.empty()) return -1;
  Consume(1);
  return ahead[0];
}

std::unique_ptr<DosFile> FileSystem::Open(std::string_view name,
                                          int* error) const {
  // The show opens only its own fixed names; anything with a path in it is
  // not a file of the current directory.
  if (!IsPlainName(name)) {
    *error = kPathNotFound;
    return nullptr;
  }
  const std::filesystem::path path = root_ / std::string(name);
  // Not blocking: opening a FIFO would wait for a writer.
  const int fd =
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *error = DosErrorFromErrno(errno);
    return nullptr;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(fd);
    *error = kAccessDenied;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  *error = 0;
  return std::make_unique<DosFile>(std::string(name), fd, check_);
}

std::string_view FileSystem::ErrorText(int error) {
  switch (error) {
    case kFileNotFound:
      return "file not found";
    case kPathNotFound:
      return "path not found";
    case kAccessDenied:
      return "access denied";
    case kReadPastEnd:
      return "read past end of file";
    case kFileNotOpen:
      return "file not open";
    case kDivisionByZero:
      return "division by zero";
    case kRangeCheck:
      return "range check error";
    case kHeapOverflow:
      return "heap overflow";
    default:
      return "I/O error";
  }
}

int TextReader::Peek() {
  const std::span<const std::uint8_t> ahead = file_.Buffered();
  return ahead.empty() ? -1 : ahead[0];
}

bool TextReader::AtEnd() {
  int c = Peek();
  return c < 0 || c == kCtrlZ;
}

std::string TextReader::ReadLine(std::size_t keep) {
  std::string line;
  for (;;) {
    // Past what is kept, zeros need not be read: a hole has no line end.
    if (line.size() >= keep) file_.SkipHole();
    const std::span<const std::uint8_t> ahead = file_.Buffered();
    if (ahead.empty()) return line;
    // The line goes on up to the first CR or Ctrl-Z in the block.
    const std::size_t stop = Find(ahead.first(Find(ahead, kCr)), kCtrlZ);
    const std::size_t kept = std::min(stop, keep - std::min(keep, line.size()));
    line.append(reinterpret_cast<const char*>(ahead.data()), kept);
    if (stop == ahead.size()) {
      file_.Consume(stop);
      continue;
    }
    if (ahead[stop] == kCtrlZ) {
      file_.Consume(stop);  // left for AtEnd
      return line;
    }
    file_.Consume(stop + 1);
    if (Peek() == kLf) file_.Consume(1);
    return line;
  }
}

}  // namespace yule
