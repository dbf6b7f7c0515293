#ifndef YULE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
#define YULE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_

#include <signal.h>
#include <sys/resource.h>

namespace yule::testing {

// While this lives, no file this process writes grows past `bytes`: a
// write beyond fails with EFBIG ("File too large"), SIGXFSZ ignored, as a
// write fails on a full disk. The limit and the signal's action from
// before come back at the end.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes);
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
  ~FileSizeLimit();

 private:
  struct rlimit saved_limit_ {};
  struct sigaction saved_action_ {};
};

}  // namespace yule::testing

#endif  // YULE_TESTS_SUPPORT_FILE_SIZE_LIMIT_H_
