#ifndef YULE_PLATFORM_MEMORY_SOURCE_H_
#define YULE_PLATFORM_MEMORY_SOURCE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_file.h"
#include "platform/file_source.h"

namespace yule {

// The show's files as bytes its host holds, as a browser page fetched them.
// A name that was not added is "file not found". An open file keeps its
// bytes, whatever is added after.
class MemorySource : public FileSource {
 public:
  using FileSource::FileSource;

  // The file `name` from now on holds `bytes`.
  void Add(std::string name, std::vector<std::uint8_t> bytes);

 private:
  using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

  std::unique_ptr<FileReader> OpenReader(const std::string& name,
                                         int* error) const override;

  std::map<std::string, Bytes, std::less<>> files_;
};

}  // namespace yule

#endif  // YULE_PLATFORM_MEMORY_SOURCE_H_
