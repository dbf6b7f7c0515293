#ifndef YULE_PLATFORM_FOLDER_SOURCE_H_
#define YULE_PLATFORM_FOLDER_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/dos_file.h"
#include "platform/file_source.h"

namespace yule {

// An open descriptor, read with read(2); closed with the reader.
class DescriptorReader : public FileReader {
 public:
  explicit DescriptorReader(int fd) : fd_(fd) {}
  DescriptorReader(const DescriptorReader&) = delete;
  DescriptorReader& operator=(const DescriptorReader&) = delete;
  ~DescriptorReader() override;

  std::size_t Read(std::span<std::uint8_t> out, int* error) override;
  void SkipHole() override;

 private:
  int fd_;
};

// The show's files from a folder of the host's. Only regular files open: a
// folder, a device or a FIFO is "access denied", so nothing can block the
// show or feed it without end.
class FolderSource : public FileSource {
 public:
  explicit FolderSource(std::filesystem::path root,
                        DosFile::ReadCheck check = {})
      : FileSource(std::move(check)), root_(std::move(root)) {}

 private:
  std::unique_ptr<FileReader> OpenReader(const std::string& name,
                                         int* error) const override;

  std::filesystem::path root_;
};

}  // namespace yule

#endif  // YULE_PLATFORM_FOLDER_SOURCE_H_
