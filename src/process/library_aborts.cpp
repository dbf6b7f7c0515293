#include "process/library_aborts.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace yule {
namespace {

// A signal handler gets no context pointer: what it says and returns lives
// in lock-free atomics, constant-initialised; the fault's own action is
// written before the handler can run.
struct Ending {
  std::atomic<const char*> line{nullptr};
  std::atomic<int> code{1};
  struct sigaction fault_before {};
};
static_assert(std::atomic<const char*>::is_always_lock_free);

Ending& TheEnding() {
  static Ending ending;
  return ending;
}

// No allocation, no return: the process is ending in a library's abort.
[[noreturn]] void EndAsOutOfMemory(int) {
  const char* line = TheEnding().line.load();
  if (line != nullptr) {
    [[maybe_unused]] const ssize_t written =
        write(STDERR_FILENO, line, std::strlen(line));
  }
  _exit(TheEnding().code.load());
}

// Whether the address space has room for `bytes` more: a mapping that
// takes no memory, only its place, and goes again at once.
bool HasRoomFor(std::size_t bytes) {
  void* probe = mmap(nullptr, bytes, PROT_NONE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (probe == MAP_FAILED) return false;
  munmap(probe, bytes);
  return true;
}

// A fault with room left is a fault: the action from before comes back and
// meets it again, held until this handler returns.
void EndFaultAsOutOfMemory(int signal) {
  if (!HasRoomFor(AbortsAsOutOfMemory::kFaultRoom)) EndAsOutOfMemory(signal);
  sigaction(SIGSEGV, &TheEnding().fault_before, nullptr);
  raise(SIGSEGV);
}

}  // namespace

AbortsAsOutOfMemory::AbortsAsOutOfMemory(const char* line, int code,
                                         bool faults_when_full) {
  TheEnding().line.store(line);
  TheEnding().code.store(code);
  installed_ = faults_when_full ? kSignals.size() : kSignals.size() - 1;
  if (faults_when_full) sigaction(SIGSEGV, nullptr, &TheEnding().fault_before);
  for (std::size_t i = 0; i < installed_; ++i) {
    struct sigaction action {};
    action.sa_handler =
        kSignals[i] == SIGSEGV ? EndFaultAsOutOfMemory : EndAsOutOfMemory;
    sigemptyset(&action.sa_mask);
    sigaction(kSignals[i], &action, &previous_[i]);
  }
}

AbortsAsOutOfMemory::~AbortsAsOutOfMemory() {
  for (std::size_t i = 0; i < installed_; ++i) {
    sigaction(kSignals[i], &previous_[i], nullptr);
  }
}

}  // namespace yule
