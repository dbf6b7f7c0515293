#ifndef YULE_PLATFORM_FILE_SOURCE_H_
#define YULE_PLATFORM_FILE_SOURCE_H_

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/dos_file.h"

namespace yule {

// Where the machine's files come from, as its host supplies them: a folder
// (FolderSource) or bytes in memory (MemorySource). The show names files of
// the current directory only; what goes wrong is a DOS error number.
class FileSource {
 public:
  // `check` (may be empty) goes to every file opened (DosFile's read check).
  explicit FileSource(DosFile::ReadCheck check = {})
      : check_(std::move(check)) {}
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  virtual ~FileSource() = default;

  // The open file, or null with `*error` set to a DOS error number. A name
  // with a path in it is not a file of the current directory.
  std::unique_ptr<DosFile> Open(std::string_view name, int* error) const;

 private:
  // The bytes of `name`, a plain name, or null with `*error` set.
  virtual std::unique_ptr<FileReader> OpenReader(const std::string& name,
                                                 int* error) const = 0;

  DosFile::ReadCheck check_;
};

}  // namespace yule

#endif  // YULE_PLATFORM_FILE_SOURCE_H_
