#ifndef YULE_PROCESS_OUT_OF_MEMORY_H_
#define YULE_PROCESS_OUT_OF_MEMORY_H_

#include <cstddef>

namespace yule {

// Whether `bytes` cannot be had now. For a library call that fails without
// saying why: when no more room is left than this, the failure was for
// want of memory. Allocates nothing that it keeps.
bool CannotAllocate(std::size_t bytes);

// The last resort of a program that runs out of memory where no catch site
// sees it: in a static initialiser before main, or when not even the
// exception for the failure can be allocated (the C++ library then calls
// std::terminate). Called from the program's own terminate handler, which
// it installs before the static initialisers run: when the end comes from
// a failed allocation, or from a thread the system had no resources for,
// prints "PROGRAM: out of memory" and exits with `code` at once; anything
// else is a fault and goes on to the usual report and abort. Allocates
// nothing.
[[noreturn]] void TerminateAsOutOfMemory(const char* program, int code);

}  // namespace yule

#endif  // YULE_PROCESS_OUT_OF_MEMORY_H_
