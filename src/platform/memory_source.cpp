#include "platform/memory_source.h"

#include <algorithm>
#include <utility>

#include "platform/halt.h"

namespace yule {
namespace {

class BytesReader : public FileReader {
 public:
  explicit BytesReader(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
      : bytes_(std::move(bytes)) {}

  std::size_t Read(std::span<std::uint8_t> out, int*) override {
    const std::size_t count = std::min(out.size(), bytes_->size() - at_);
    std::copy_n(bytes_->begin() + static_cast<std::ptrdiff_t>(at_), count,
                out.begin());
    at_ += count;
    return count;
  }

 private:
  std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
  std::size_t at_ = 0;
};

}  // namespace

void MemorySource::Add(std::string name, std::vector<std::uint8_t> bytes) {
  files_[std::move(name)] =
      std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

std::unique_ptr<FileReader> MemorySource::OpenReader(const std::string& name,
                                                     int* error) const {
  const auto found = files_.find(name);
  if (found == files_.end()) {
    *error = kFileNotFound;
    return nullptr;
  }
  return std::make_unique<BytesReader>(found->second);
}

}  // namespace yule
