#include "render/av_library.h"

#include <dlfcn.h>

#include <string>

#include "render/frame_sink.h"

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

AvLibrary::AvLibrary() {
  const Shared names[] = {SharedName("avutil", LIBAVUTIL_VERSION_MAJOR),
                          SharedName("avcodec", LIBAVCODEC_VERSION_MAJOR),
                          SharedName("avformat", LIBAVFORMAT_VERSION_MAJOR)};
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    // Kept loaded: encoder libraries do not all survive being unloaded.
    handles_[i] =
        dlopen(names[i].file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handles_[i] == nullptr) {
      throw RenderError{"video output needs " + names[i].file +
                        " (Debian package " + names[i].package + ")"};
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
