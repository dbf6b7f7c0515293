#include "convert/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "convert/convert_error.h"
#include "process/descriptor.h"
#include "process/file_bytes.h"

namespace yule::convert {
namespace {

std::string Why(int error) { return std::strerror(error); }

// The bytes as the system writes them.
std::string_view Chars(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::vector<std::uint8_t> ReadInputFile(const std::filesystem::path& path,
                                        std::size_t max_bytes) {
  const std::string name = path.string();
  Descriptor fd(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0)
    throw ConvertError(kExitNoInput, "cannot open " + name + ": " + Why(errno));
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode))
    throw ConvertError(kExitNoInput, name + " is not a regular file");
  if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
    throw ConvertError(kExitDataErr, name + " is too large (over " +
                                         std::to_string(max_bytes >> 20) +
                                         " MiB)");
  }
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::read(fd.get(), bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      throw ConvertError(kExitNoInput,
                         "cannot read " + name + ": " + Why(errno));
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

std::string WriteNewFile(const std::filesystem::path& path,
                         std::span<const std::uint8_t> bytes) {
  return WriteFileBytes(path, O_CREAT | O_EXCL, Chars(bytes));
}

StagedFile::StagedFile(std::filesystem::path path) : stage_(std::move(path)) {
  if (stage_.target().kind == OutputTarget::Kind::kFolder)
    Fail("it is a folder");
  if (const std::string why = stage_.MakeFile(); !why.empty()) Fail(why);
}

void StagedFile::Commit(std::span<const std::uint8_t> bytes) {
  CommitWith([&](const std::filesystem::path& temporary, std::string* error) {
    *error = WriteFileBytes(temporary, O_TRUNC, Chars(bytes));
    return error->empty();
  });
}

void StagedFile::CommitWith(const PathWriter& write) {
  std::string error;
  if (!write(stage_.temporary(), &error)) Fail(error);
  if (const std::string why = stage_.CommitFile(); !why.empty()) Fail(why);
}

std::string StagedFile::Warning() const {
  if (stage_.note().empty()) return "";
  return stage_.name().string() + ": " + stage_.note();
}

void StagedFile::Fail(const std::string& why) const {
  throw ConvertError(kExitCantCreat,
                     "cannot write " + stage_.name().string() + ": " + why);
}

}  // namespace yule::convert
