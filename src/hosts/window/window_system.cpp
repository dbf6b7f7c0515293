/*
 * Asks SDL which video system stands behind a window and, for X11, uses the display connection SDL
 * already holds. One entry point looks for a window manager through Xlib functions fetched at run
 * time; the other returns the connection's descriptor. Both give a fixed answer, true or -1, for a
 * null window, a failed query or any other video system.
 */
#include "hosts/window/window_system.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

#include <algorithm>

namespace yule {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib as SDL loaded it: we link no X library of our own.
class Xlib {
 public:
  // When the load fails, every function pointer keeps its null default, and RootHasManagerMark
  // turns that into its answer.
  Xlib() : handle_(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
    if (handle_ == nullptr) return;
    intern_ =
        reinterpret_cast<decltype(intern_)>(dlsym(handle_, "XInternAtom"));
    get_property_ = reinterpret_cast<decltype(get_property_)>(
        dlsym(handle_, "XGetWindowProperty"));
    free_ = reinterpret_cast<decltype(free_)>(dlsym(handle_, "XFree"));
    query_tree_ =
        reinterpret_cast<decltype(query_tree_)>(dlsym(handle_, "XQueryTree"));
  }
  // A copy would close the same handle a second time.
  Xlib(const Xlib&) = delete;
  Xlib& operator=(const Xlib&) = delete;
  ~Xlib() {
    if (handle_ != nullptr) dlclose(handle_);
  }

  // The EWMH mark of a running window manager: the root names a window of
  // the manager's, which is still there (a manager that died leaves the
  // name behind).
  bool RootHasManagerMark(Display* display) const {
    // Without all four functions the question cannot be put, so the answer is the one other video
    // systems get.
    if (intern_ == nullptr || get_property_ == nullptr || free_ == nullptr ||
        query_tree_ == nullptr) {
      return true;
    }
    // True asks only for an atom that exists already: None means no client has ever used the name,
    // so no property can carry it.
    const Atom mark = intern_(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (mark == None) return false;
    const Window root = DefaultRootWindow(display);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status =
        get_property_(display, root, mark, 0, 1, False, XA_WINDOW, &type,
                      &format, &count, &after, &data);
    Window manager = None;
    if (status == Success && type == XA_WINDOW && count == 1 &&
        data != nullptr) {
      manager = *reinterpret_cast<Window*>(data);
    }
    // The id has been copied out by now. The buffer is released whatever the checks said, since
    // Xlib can allocate one for a property that fails them.
    if (data != nullptr) free_(data);
    return manager != None && IsChildOfRoot(display, root, manager);
  }

  // Asked of the root, so that a window that is gone raises no X error.
  bool IsChildOfRoot(Display* display, Window root, Window window) const {
    Window root_return = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!query_tree_(display, root, &root_return, &parent, &children, &count)) {
      return false;
    }
    // With no children the range is null to null, which finds nothing.
    const bool found =
        std::find(children, children + count, window) != children + count;
    if (children != nullptr) free_(children);
    return found;
  }

 private:
  void* handle_;
  Atom (*intern_)(Display*, const char*, Bool) = nullptr;
  int (*get_property_)(Display*, Window, Atom, long, long, Bool, Atom, Atom*,
                       int*, unsigned long*, unsigned long*,
                       unsigned char**) = nullptr;
  int (*free_)(void*) = nullptr;
  Status (*query_tree_)(Display*, Window, Window*, Window*, Window**,
                        unsigned*) = nullptr;
};
#endif

}  // namespace

bool HasWindowManager(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads the version to know the layout of the struct it fills, so it must be set before the
  // query.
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
    // The descriptor belongs to the display connection: callers may wait on it but must not close
    // it.
    return ConnectionNumber(info.info.x11.display);
  }
#endif
  return -1;
}

}  // namespace yule
