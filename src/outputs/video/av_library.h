#ifndef YULE_OUTPUTS_VIDEO_AV_LIBRARY_H_
#define YULE_OUTPUTS_VIDEO_AV_LIBRARY_H_

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Every function of the libraries that the video output calls.
#define YULE_AV_FUNCTIONS(X)         \
  X(av_dict_free)                    \
  X(av_dict_set)                     \
  X(av_frame_alloc)                  \
  X(av_frame_free)                   \
  X(av_frame_get_buffer)             \
  X(av_frame_make_writable)          \
  X(av_freep)                        \
  X(av_log_set_level)                \
  X(av_strdup)                       \
  X(av_strerror)                     \
  X(av_packet_alloc)                 \
  X(av_packet_free)                  \
  X(av_packet_rescale_ts)            \
  X(avcodec_alloc_context3)          \
  X(avcodec_find_encoder_by_name)    \
  X(avcodec_free_context)            \
  X(avcodec_open2)                   \
  X(avcodec_parameters_from_context) \
  X(avcodec_receive_packet)          \
  X(avcodec_send_frame)              \
  X(av_interleaved_write_frame)      \
  X(av_write_trailer)                \
  X(avformat_alloc_output_context2)  \
  X(avformat_free_context)           \
  X(avformat_new_stream)             \
  X(avformat_write_header)           \
  X(avio_closep)                     \
  X(avio_open)

namespace yule {

// dlopen, kept loaded: encoder libraries do not all survive being
// unloaded.
void* OpenShared(const std::string& file, std::string& error);

// libavutil, libavcodec and libavformat, loaded only when a
// video is made: the other outputs, and the start of every run, do without
// their hundred-odd libraries. Throws RenderError naming what is missing,
// std::bad_alloc when memory runs out. Some of the libraries they bring
// (GLib, libgcrypt) abort when an allocation fails as they set themselves
// up; while they load, such an abort ends yule-render as "out of memory",
// exit 1. The libraries stay loaded once loaded.
class AvLibrary {
 public:
  // Opens the shared library `file`: its handle, or nullptr with the
  // loader's words (dlerror, "" when it gave none) in `error`.
  using Opener =
      std::function<void*(const std::string& file, std::string& error)>;

  // Opens the libraries with `open`, dlopen unless a test stands in; every
  // one that is missing is named at once.
  explicit AvLibrary(const Opener& open = OpenShared);
  AvLibrary(const AvLibrary&) = delete;
  AvLibrary& operator=(const AvLibrary&) = delete;
  ~AvLibrary();

#define YULE_AV_POINTER(name) decltype(&::name) name = nullptr;
  YULE_AV_FUNCTIONS(YULE_AV_POINTER)
#undef YULE_AV_POINTER

 private:
  std::array<void*, 3> handles_{};
};

struct SharedLibrary {
  std::string file;     // "libavcodec.so.59"
  std::string package;  // the Debian package that holds it
};

// The error when some of `libraries` did not load, from the loader's
// `reasons` (dlerror; nullopt for one that loaded), or "" when all did.
// Every library no file was found for is named, with the apt line that
// installs them all; one that is there but will not load (a damaged file,
// a missing dependency of its own) is reported in the loader's words,
// since a package is no help then.
std::string DescribeLoadFailures(
    const std::vector<SharedLibrary>& libraries,
    const std::vector<std::optional<std::string>>& reasons);

// Whether the loader's `reason` (dlerror) says it ran out of memory: it
// could not map a library's segments or allocate its own tables.
bool IsLoaderOutOfMemory(const std::string& reason);

}  // namespace yule

#endif  // YULE_OUTPUTS_VIDEO_AV_LIBRARY_H_
