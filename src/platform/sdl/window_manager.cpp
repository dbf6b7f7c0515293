#include "platform/sdl/window_manager.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

namespace yule {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib as SDL loaded it: we link no X library of our own.
class Xlib {
 public:
  Xlib() : handle_(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    intern_ =
        reinterpret_cast<decltype(intern_)>(dlsym(handle_, "XInternAtom"));
    get_property_ = reinterpret_cast<decltype(get_property_)>(
        dlsym(handle_, "XGetWindowProperty"));
    free_ = reinterpret_cast<decltype(free_)>(dlsym(handle_, "XFree"));
  }
  Xlib(const Xlib&) = delete;
  Xlib& operator=(const Xlib&) = delete;
  ~Xlib() {
    if (handle_ != nullptr) dlclose(handle_);
  }

  // The EWMH mark of a running window manager: a window id on the root.
  bool RootHasManagerMark(Display* display) const {
    if (intern_ == nullptr || get_property_ == nullptr || free_ == nullptr) {
      return true;
    }
    const Atom mark = intern_(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (mark == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        get_property_(display, DefaultRootWindow(display), mark, 0, 1, False,
                      XA_WINDOW, &type, &format, &count, &after, &data);
    if (data != nullptr) free_(data);
    return status == Success && type == XA_WINDOW && count == 1;
  }

 private:
  void* handle_;
  Atom (*intern_)(Display*, const char*, Bool) = nullptr;
  int (*get_property_)(Display*, Window, Atom, long, long, Bool, Atom, Atom*,
                       int*, unsigned long*, unsigned long*,
                       unsigned char**) = nullptr;
  int (*free_)(void*) = nullptr;
};
#endif

}  // namespace

bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    return Xlib().RootHasManagerMark(info.info.x11.display);
  }
#endif
  return true;
}

int WindowEventFd(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info)) return -1;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) {
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  return -1;
}

}  // namespace yule
