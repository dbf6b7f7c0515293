#include "platform/dos_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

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

}  // namespace

DosFile::DosFile(std::string name, std::unique_ptr<FileReader> reader,
                 ReadCheck check)
    : name_(std::move(name)),
      reader_(std::move(reader)),
      check_(std::move(check)),
      buffer_(std::make_unique<std::uint8_t[]>(kBlock)) {}

std::size_t DosFile::ReadBlock(std::span<std::uint8_t> out) {
  // After a failed read, the position is unknown: nothing more is read.
  while (read_error_ == 0) {
    if (check_) check_();
    int error = 0;
    const std::size_t got = reader_->Read(out, &error);
    if (error == 0) return got;
    if (error != EINTR) read_error_ = error;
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
  if (begin_ == end_) reader_->SkipHole();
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
