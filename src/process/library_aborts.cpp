#include "process/library_aborts.h"

#include <unistd.h>

#include <atomic>
#include <cstring>

namespace yule {
namespace {

// A signal handler gets no context pointer: what it says and returns lives
// in lock-free atomics, constant-initialised.
struct Ending {
  std::atomic<const char*> line{nullptr};
  std::atomic<int> code{1};
};
static_assert(std::atomic<const char*>::is_always_lock_free);

Ending& TheEnding() {
  static Ending ending;
  return ending;
}

// No allocation, no return: the process is ending in a library's abort.
void EndAsOutOfMemory(int) {
  const char* line = TheEnding().line.load();
  if (line != nullptr) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, line, std::strlen(line));
  }
  _exit(TheEnding().code.load());
}

}  // namespace

AbortsAsOutOfMemory::AbortsAsOutOfMemory(const char* line, int code) {
  TheEnding().line.store(line);
  TheEnding().code.store(code);
  struct sigaction action {};
  action.sa_handler = EndAsOutOfMemory;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &action, &previous_[i]);
  }
}

AbortsAsOutOfMemory::~AbortsAsOutOfMemory() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

}  // namespace yule
