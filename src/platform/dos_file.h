#ifndef YULE_PLATFORM_DOS_FILE_H_
#define YULE_PLATFORM_DOS_FILE_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace yule {

// A file of the current directory, opened read-only. Reads report how much
// they got; the caller decides whether a short read is fatal.
class DosFile {
 public:
  DosFile(std::string name, std::FILE* file);
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  ~DosFile();

  const std::string& name() const { return name_; }
  // Bytes actually read into `out` (fewer at the end of the file).
  std::size_t Read(std::span<std::uint8_t> out);
  // The next byte, or -1 at the end of the file.
  int ReadByte();

 private:
  std::string name_;
  std::FILE* file_;
};

// The folder the show reads its files from, with DOS error numbers.
class FileSystem {
 public:
  explicit FileSystem(std::filesystem::path root) : root_(std::move(root)) {}

  // The open file, or null with `*error` set to a DOS error number.
  std::unique_ptr<DosFile> Open(std::string_view name, int* error) const;

  static std::string_view ErrorText(int error);

 private:
  std::filesystem::path root_;
};

// Reads DOS text: CR ends a line and an LF right after it belongs to the line
// end; Ctrl-Z or the end of the file ends the text. A long line keeps its
// first `keep` bytes and skips the rest, so any line costs only what is kept.
class TextReader {
 public:
  explicit TextReader(DosFile& file) : file_(file) {}

  bool AtEnd();
  std::string ReadLine(std::size_t keep);

 private:
  int Peek();

  DosFile& file_;
  int peeked_ = -2;  // -2: nothing peeked yet
};

}  // namespace yule

#endif  // YULE_PLATFORM_DOS_FILE_H_
