#ifndef YULE_PROCESS_TEXT_SPOOL_H_
#define YULE_PROCESS_TEXT_SPOOL_H_

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>

namespace yule {

// A text that a program prints when it is done, kept until then: the first
// `in_memory` bytes in memory, the rest in a file without a name in
// `folder`, so that a text of any length costs no more memory than that.
// The file goes with the spool, and with the process however it ends.
class TextSpool : public std::streambuf {
 public:
  static constexpr std::size_t kInMemory = std::size_t{1} << 20;

  explicit TextSpool(std::filesystem::path folder,
                     std::size_t in_memory = kInMemory);
  TextSpool(const TextSpool&) = delete;
  TextSpool& operator=(const TextSpool&) = delete;
  ~TextSpool() override;

  bool empty() const { return kept_.empty() && pending_.empty() && fd_ < 0; }
  // Empty, or why the file could not take the rest ("FOLDER: why"); what
  // came after that is lost.
  const std::string& error() const { return error_; }

  // Writes the whole text to `out` and flushes it. False when `out` failed,
  // or the file could not be read back (with errno).
  bool CopyTo(std::ostream& out);

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* bytes, std::streamsize count) override;

 private:
  // Appends to the file's buffer, writing it out when it is full.
  void Spill(const char* bytes, std::size_t count);
  bool OpenFile();
  void WriteOut();
  void Fail(int error);

  std::filesystem::path folder_;
  std::size_t in_memory_;
  std::string kept_;
  std::string pending_;  // for the file
  int fd_ = -1;
  std::string error_;
};

}  // namespace yule

#endif  // YULE_PROCESS_TEXT_SPOOL_H_
