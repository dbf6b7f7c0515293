#include "process/out_of_memory.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>

#include "process/stop_cleanup.h"

namespace yule {
namespace {

// More than any exception object takes: when the library could not get
// this much for one, no allocation of that size succeeds now either, and a
// terminate with no exception came from that failure.
constexpr std::size_t kExceptionProbe = 4096;

// What a failed allocation or thread start throws. Rethrowing the current
// exception allocates nothing.
bool ExceptionIsOutOfMemory() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return true;
  } catch (const std::system_error& error) {
    return error.code() == std::errc::resource_unavailable_try_again;
  } catch (...) {
    return false;
  }
}

void WriteAll(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

bool CannotAllocate(std::size_t bytes) {
  void* probe = std::malloc(bytes);
  std::free(probe);
  return probe == nullptr;
}

void TerminateAsOutOfMemory(const char* program, int code) {
  const bool out_of_memory = std::current_exception() != nullptr
                                 ? ExceptionIsOutOfMemory()
                                 : CannotAllocate(kExceptionProbe);
  if (!out_of_memory) __gnu_cxx::__verbose_terminate_handler();
  // No unwinding comes to remove a staged output: remove it here.
  RemoveTrackedTemporaries();
  WriteAll(program);
  WriteAll(": out of memory\n");
  _exit(code);
}

}  // namespace yule
