#include "outputs/video/av_library.h"

#include <dlfcn.h>
#include <string.h>

#include <array>
#include <new>
#include <string>

#include "outputs/frame_sink.h"
#include "process/exit_codes.h"
#include "process/library_aborts.h"

namespace yule {
namespace {

struct Shared {
  std::string file;     // "libavcodec.so.59"
  std::string package;  // the Debian package that holds it
};

// A library by the name of the version these headers describe.
Shared SharedName(const char* library, int major) {
  const std::string base = std::string("lib") + library;
  return {base + ".so." + std::to_string(major), base + std::to_string(major)};
}

}  // namespace

std::string DescribeLoadFailure(const std::string& file,
                                const std::string& package,
                                const std::string& reason) {
  // The loader's words when it found no file by that name; a library that
  // is there but will not load (a missing dependency, a damaged file) says
  // something else, and the package is no help then.
  const std::string not_found =
      file + ": cannot open shared object file: No such file or directory";
  if (reason.empty() || reason.starts_with(not_found)) {
    return "video output needs " + file + " (Debian package " + package + ")";
  }
  return "video output: cannot load " + file + ": " + reason;
}

bool IsLoaderOutOfMemory(const std::string& reason) {
  for (const char* words :
       {"failed to map segment", "cannot allocate", "out of memory"}) {
    if (strcasestr(reason.c_str(), words) != nullptr) return true;
  }
  return false;
}

AvLibrary::AvLibrary() {
  const Shared names[] = {SharedName("avutil", LIBAVUTIL_VERSION_MAJOR),
                          SharedName("avcodec", LIBAVCODEC_VERSION_MAJOR),
                          SharedName("avformat", LIBAVFORMAT_VERSION_MAJOR)};
  const AbortsAsOutOfMemory aborts("yule-render: out of memory\n", kExitFailed);
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    // Kept loaded: encoder libraries do not all survive being unloaded.
    handles_[i] =
        dlopen(names[i].file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handles_[i] == nullptr) {
      const char* error = dlerror();
      const std::string reason = error != nullptr ? error : "";
      if (IsLoaderOutOfMemory(reason)) throw std::bad_alloc();
      throw RenderError{
          DescribeLoadFailure(names[i].file, names[i].package, reason)};
    }
  }
  auto find = [this](const char* name) -> void* {
    for (void* handle : handles_) {
      if (void* symbol = dlsym(handle, name)) return symbol;
    }
    throw RenderError{std::string("video output: the libraries lack ") + name};
  };
#define YULE_AV_LOAD(name) \
  name = reinterpret_cast<decltype(&::name)>(find(#name));
  YULE_AV_FUNCTIONS(YULE_AV_LOAD)
#undef YULE_AV_LOAD
}

AvLibrary::~AvLibrary() {
  for (void* handle : handles_) {
    if (handle != nullptr) dlclose(handle);
  }
}

}  // namespace yule
