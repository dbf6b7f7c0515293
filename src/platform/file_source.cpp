#include "platform/file_source.h"

#include "platform/halt.h"

namespace yule {
namespace {

bool IsPlainName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos && name != "." &&
         name != "..";
}

}  // namespace

std::unique_ptr<DosFile> FileSource::Open(std::string_view name,
                                          int* error) const {
  if (!IsPlainName(name)) {
    *error = kPathNotFound;
    return nullptr;
  }
  std::string plain(name);
  std::unique_ptr<FileReader> reader = OpenReader(plain, error);
  if (!reader) return nullptr;
  *error = 0;
  return std::make_unique<DosFile>(std::move(plain), std::move(reader), check_);
}

}  // namespace yule
