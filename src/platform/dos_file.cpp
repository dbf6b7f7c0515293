#include "platform/dos_file.h"

#include <cerrno>
#include <system_error>

#include "platform/halt.h"

namespace yule {
namespace {

constexpr int kCtrlZ = 0x1A;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;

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

DosFile::DosFile(std::string name, std::FILE* file)
    : name_(std::move(name)), file_(file) {}

DosFile::~DosFile() { std::fclose(file_); }

std::size_t DosFile::Read(std::span<std::uint8_t> out) {
  return std::fread(out.data(), 1, out.size(), file_);
}

int DosFile::ReadByte() { return std::fgetc(file_); }

std::unique_ptr<DosFile> FileSystem::Open(std::string_view name,
                                          int* error) const {
  // The show opens only its own fixed names; anything with a path in it is
  // not a file of the current directory.
  if (!IsPlainName(name)) {
    *error = kPathNotFound;
    return nullptr;
  }
  std::filesystem::path path = root_ / std::string(name);
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    *error = kAccessDenied;
    return nullptr;
  }
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = DosErrorFromErrno(errno);
    return nullptr;
  }
  *error = 0;
  return std::make_unique<DosFile>(std::string(name), file);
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
    case kHeapOverflow:
      return "heap overflow";
    default:
      return "I/O error";
  }
}

int TextReader::Peek() {
  if (peeked_ == -2) peeked_ = file_.ReadByte();
  return peeked_;
}

bool TextReader::AtEnd() {
  int c = Peek();
  return c < 0 || c == kCtrlZ;
}

std::string TextReader::ReadLine(std::size_t keep) {
  std::string line;
  while (!AtEnd()) {
    int c = Peek();
    peeked_ = -2;
    if (c == kCr) {
      if (Peek() == kLf) peeked_ = -2;
      break;
    }
    if (line.size() < keep) line += static_cast<char>(c);
  }
  return line;
}

}  // namespace yule
