#ifndef YULE_PLATFORM_DOS_FILE_H_
#define YULE_PLATFORM_DOS_FILE_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace yule {

// The bytes of one open file in order, as the source that opened it keeps
// them (platform/file_source.h).
class FileReader {
 public:
  virtual ~FileReader() = default;

  // Reads up to out.size() bytes into `out`: how many, 0 at the end. A
  // failed read reads nothing and sets `*error` to its errno; after EINTR (a
  // signal came) it may be tried again.
  virtual std::size_t Read(std::span<std::uint8_t> out, int* error) = 0;
  // Moves past a hole of a sparse file (zero bytes that take no room on the
  // disk) at the read position, up to the next stored data or the end; a
  // source without holes stays where it is.
  virtual void SkipHole() {}
};

// An open file of the show's, read-only, read through a buffer of its own.
// Reads report how much they got; the caller decides whether a short read is
// fatal. A read error ends what can be read, as the end of the file does;
// read_error() tells the two apart.
class DosFile {
 public:
  using ReadCheck = std::function<void()>;

  // `check` (may be empty) runs before each block is read and on every
  // interrupted read, and may throw to stop the read.
  DosFile(std::string name, std::unique_ptr<FileReader> reader,
          ReadCheck check);
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;

  const std::string& name() const { return name_; }
  // The errno of the read that failed, or 0: nothing is read after it.
  int read_error() const { return read_error_; }
  // Bytes actually read into `out` (fewer at the end of the file).
  std::size_t Read(std::span<std::uint8_t> out);
  // The next byte, or -1 at the end of the file.
  int ReadByte();
  // The bytes read ahead and not yet taken, refilled when none are left;
  // empty at the end of the file.
  std::span<const std::uint8_t> Buffered();
  // Takes `count` bytes of Buffered().
  void Consume(std::size_t count);
  // With nothing buffered, moves past a hole at the read position
  // (FileReader::SkipHole): for a reader that skips zeros anyway.
  void SkipHole();

 private:
  static constexpr std::size_t kBlock = 64 * 1024;

  // One read into `out`, repeated when a signal interrupts it.
  std::size_t ReadBlock(std::span<std::uint8_t> out);

  std::string name_;
  std::unique_ptr<FileReader> reader_;
  ReadCheck check_;
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  int read_error_ = 0;
};

// Reads DOS text: CR ends a line and an LF right after it belongs to the line
// end; Ctrl-Z or the end of the file ends the text. A long line keeps its
// first `keep` bytes and skips the rest a block at a time, so any line costs
// little more than what is kept.
class TextReader {
 public:
  explicit TextReader(DosFile& file) : file_(file) {}

  bool AtEnd();
  std::string ReadLine(std::size_t keep);

 private:
  int Peek();

  DosFile& file_;
};

}  // namespace yule

#endif  // YULE_PLATFORM_DOS_FILE_H_
