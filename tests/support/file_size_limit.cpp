/*
 * Ignores SIGXFSZ before the limit falls and restores its action after the limit is back, so an
 * oversized write fails instead of killing the process.
 */
#include "support/file_size_limit.h"

namespace yule::testing {

FileSizeLimit::FileSizeLimit(rlim_t bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved_action_);
  getrlimit(RLIMIT_FSIZE, &saved_limit_);
  struct rlimit limit = saved_limit_;
  // Only the soft limit changes, which lets the destructor raise it again without privilege.
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit() {
  setrlimit(RLIMIT_FSIZE, &saved_limit_);
  sigaction(SIGXFSZ, &saved_action_, nullptr);
}

}  // namespace yule::testing
