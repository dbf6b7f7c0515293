/*
 * Opens a library at run time and looks up its functions, turning the loader's failures into
 * exceptions.
 */
#include "convert/shared_library.h"

#include <dlfcn.h>
#include <string.h>

#include <new>

#include "convert/convert_error.h"

namespace yule::convert {
namespace {

// The loader reports a failure as text alone, so want of memory has to be recognised by its
// wording.
bool IsLoaderOutOfMemory(const std::string& reason) {
  for (const char* words :
       {"failed to map segment", "cannot allocate", "out of memory"}) {
    if (strcasestr(reason.c_str(), words) != nullptr) return true;
  }
  return false;
}

}  // namespace

SharedLibrary::SharedLibrary(const char* file, const char* package,
                             const char* needed_for)
    : handle_(dlopen(file, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)),
      file_(file) {
  if (handle_ != nullptr) return;
  // dlerror may return null, from which no std::string may be built.
  const char* error = dlerror();
  const std::string reason = error != nullptr ? error : "";
  if (IsLoaderOutOfMemory(reason)) throw std::bad_alloc();
  throw ConvertError(kExitUnavailable, std::string(needed_for) + " need " +
                                           file + " (Debian package " +
                                           package + "): " + reason);
}

void* SharedLibrary::Find(const char* name) const {
  // The pointer comes untyped; the caller casts it to the function's real type.
  if (void* symbol = dlsym(handle_, name)) return symbol;
  throw ConvertError(kExitUnavailable, file_ + " lacks " + name);
}

}  // namespace yule::convert
