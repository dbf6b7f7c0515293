/*
 * Loads the FFmpeg libraries at run time and fills one function pointer for each name in
 * YULE_AV_FUNCTIONS. The constructor tries all of them before it judges, so that one error can
 * name everything missing. DescribeLoadFailures sorts the loader's messages into files not found
 * and files that will not load, and symbols are looked up only when there was no failure.
 */
#include "outputs/video/av_library.h"

#include <dlfcn.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "outputs/frame_sink.h"
#include "process/exit_codes.h"
#include "process/library_aborts.h"

namespace yule {
namespace {

// What stands before these words in the loader's message is the file name, so they have to match
// its wording exactly.
constexpr std::string_view kNotFound =
    ": cannot open shared object file: No such file or directory";

// A library by the name of the version these headers describe.
SharedLibrary Named(const char* library, int major) {
  // For avcodec and 59 this gives libavcodec.so.59 and the package libavcodec59. The major version
  // comes from the headers because the struct layouts compiled in hold for that version.
  const std::string base = std::string("lib") + library;
  return {base + ".so." + std::to_string(major), base + std::to_string(major)};
}

// The file the loader's `reason` says it found no file for ("" when it
// says something else); no words at all are taken to mean `file` itself.
std::string NotFound(const std::string& file, const std::string& reason) {
  if (reason.empty()) return file;
  // The file found missing need not be the one asked for: opening libavcodec can fail with the
  // name of libavutil before these words.
  const std::size_t at = reason.find(kNotFound);
  return at == std::string::npos ? "" : reason.substr(0, at);
}

std::string JoinedWithAnd(const std::vector<std::string>& words) {
  std::string list;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) list += i + 1 == words.size() ? " and " : ", ";
    list += words[i];
  }
  return list;
}

}  // namespace

void* OpenShared(const std::string& file, std::string& error) {
  // RTLD_NOW resolves every function at load, so a library with unresolved ones fails here and not
  // at a call in mid-video. RTLD_NODELETE keeps the code mapped after dlclose.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (handle == nullptr) {
    // dlerror may return null, which a std::string cannot be assigned from.
    const char* words = dlerror();
    error = words != nullptr ? words : "";
  }
  return handle;
}

std::string DescribeLoadFailures(
    const std::vector<SharedLibrary>& libraries,
    const std::vector<std::optional<std::string>>& reasons) {
  std::vector<bool> missing(libraries.size());
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    if (!reasons[i]) continue;
    // A library can fail for want of another of the set: that one is
    // missing, not this one broken.
    const std::string absent = NotFound(libraries[i].file, *reasons[i]);
    const auto named = std::find_if(
        libraries.begin(), libraries.end(),
        [&absent](const SharedLibrary& l) { return l.file == absent; });
    // Reached when the reason is something else or names a file outside the set, such as an
    // encoder's own library. It ends the search, even if others of the set are missing.
    if (named == libraries.end()) {
      return "video output: cannot load " + libraries[i].file + ": " +
             *reasons[i];
    }
    // Marked by position, so a library that both fails itself and is wanted by another is named
    // once.
    missing[named - libraries.begin()] = true;
  }
  std::vector<std::string> files;
  std::string packages;
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    if (!missing[i]) continue;
    files.push_back(libraries[i].file);
    packages += " " + libraries[i].package;
  }
  if (files.empty()) return "";
  return "video output needs " + JoinedWithAnd(files) + ": sudo apt install" +
         packages;
}

bool IsLoaderOutOfMemory(const std::string& reason) {
  for (const char* words :
       {"failed to map segment", "cannot allocate", "out of memory"}) {
    if (strcasestr(reason.c_str(), words) != nullptr) return true;
  }
  return false;
}

AvLibrary::AvLibrary(const Opener& open) {
  const std::vector<SharedLibrary> libraries = {
      Named("avutil", LIBAVUTIL_VERSION_MAJOR),
      Named("avcodec", LIBAVCODEC_VERSION_MAJOR),
      Named("avformat", LIBAVFORMAT_VERSION_MAJOR)};
  // Stands before the first open and lasts to the end of the constructor, so it is in force while
  // the libraries run their start-up code.
  const AbortsAsOutOfMemory aborts("yule-render: out of memory\n", kExitFailed);
  std::vector<std::optional<std::string>> reasons(libraries.size());
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    std::string error;
    handles_[i] = open(libraries[i].file, error);
    if (handles_[i] != nullptr) continue;
    // Thrown at once, since a package to install would be the wrong advice.
    if (IsLoaderOutOfMemory(error)) throw std::bad_alloc();
    reasons[i] = error;
  }
  const std::string failure = DescribeLoadFailures(libraries, reasons);
  if (!failure.empty()) throw RenderError{failure};
  auto find = [this](const char* name) -> void* {
    // The first library that knows the name supplies it, so the list of functions need not say
    // which one each belongs to.
    for (void* handle : handles_) {
      if (void* symbol = dlsym(handle, name)) return symbol;
    }
    throw RenderError{std::string("video output: the libraries lack ") + name};
  };
// The name is used twice: as text for dlsym, and as ::name for the type declared in the headers,
// where the :: reaches past the member of the same name.
#define YULE_AV_LOAD(name) \
  name = reinterpret_cast<decltype(&::name)>(find(#name));
  YULE_AV_FUNCTIONS(YULE_AV_LOAD)
#undef YULE_AV_LOAD
}

AvLibrary::~AvLibrary() {
  // For libraries opened by OpenShared this gives back the handle but unloads nothing.
  for (void* handle : handles_) {
    if (handle != nullptr) dlclose(handle);
  }
}

}  // namespace yule
