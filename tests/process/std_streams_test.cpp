#include "process/std_streams.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace yule {
namespace {

// True when `fd` is open on /dev/null.
bool IsDevNull(int fd) {
  struct stat opened {};
  struct stat null {};
  return fstat(fd, &opened) == 0 && stat("/dev/null", &null) == 0 &&
         opened.st_rdev == null.st_rdev && S_ISCHR(opened.st_mode);
}

// In a child: closes the streams of `closed` (a bit each), fills them, and
// exits 0 only if each is /dev/null and the next file opened is not one of
// them.
void CloseFillAndCheck(int closed) {
  for (int fd = 0; fd <= 2; ++fd) {
    if (closed & (1 << fd)) close(fd);
  }
  if (!FillClosedStandardStreams()) _exit(1);
  for (int fd = 0; fd <= 2; ++fd) {
    if ((closed & (1 << fd)) && !IsDevNull(fd)) _exit(2);
  }
  if ((closed & 1) && (fcntl(0, F_GETFL) & O_ACCMODE) != O_RDONLY) _exit(3);
  const int next = open("/dev/zero", O_RDONLY);
  _exit(next > 2 ? 0 : 4);
}

TEST(StdStreamsTest, EveryClosedStandardStreamGetsDevNull) {
  for (int closed = 0; closed < 8; ++closed) {
    EXPECT_EXIT(CloseFillAndCheck(closed), ::testing::ExitedWithCode(0), "")
        << "closed mask " << closed;
  }
}

}  // namespace
}  // namespace yule
