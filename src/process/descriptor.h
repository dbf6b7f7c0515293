#ifndef YULE_PROCESS_DESCRIPTOR_H_
#define YULE_PROCESS_DESCRIPTOR_H_

#include <unistd.h>

#include <utility>

namespace yule {

// Owns a file descriptor and closes it when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

}  // namespace yule

#endif  // YULE_PROCESS_DESCRIPTOR_H_
