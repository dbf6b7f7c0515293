#include "apps/x11_close.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdlib>

namespace yule::testing {
namespace {

// Xlib is opened at run time: the tests link no X library of their own.
struct Xlib {
  Xlib() : handle(dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL)) {
    if (handle == nullptr) return;
    open = reinterpret_cast<decltype(open)>(dlsym(handle, "XOpenDisplay"));
    close = reinterpret_cast<decltype(close)>(dlsym(handle, "XCloseDisplay"));
    intern = reinterpret_cast<decltype(intern)>(dlsym(handle, "XInternAtom"));
    send = reinterpret_cast<decltype(send)>(dlsym(handle, "XSendEvent"));
    flush = reinterpret_cast<decltype(flush)>(dlsym(handle, "XFlush"));
  }
  ~Xlib() {
    if (handle != nullptr) dlclose(handle);
  }
  bool ok() const { return open && close && intern && send && flush; }

  void* handle;
  ::Display* (*open)(const char*) = nullptr;
  int (*close)(::Display*) = nullptr;
  Atom (*intern)(::Display*, const char*, int) = nullptr;
  int (*send)(::Display*, Window, int, long, XEvent*) = nullptr;
  int (*flush)(::Display*) = nullptr;
};

}  // namespace

bool RequestWindowClose(const std::string& window_id) {
  Xlib xlib;
  if (!xlib.ok()) return false;
  ::Display* display = xlib.open(nullptr);
  if (display == nullptr) return false;
  const Window window = std::strtoul(window_id.c_str(), nullptr, 0);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = xlib.intern(display, "WM_PROTOCOLS", 0);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(xlib.intern(display, "WM_DELETE_WINDOW", 0));
  event.xclient.data.l[1] = CurrentTime;
  const bool sent = xlib.send(display, window, 0, NoEventMask, &event) != 0;
  xlib.flush(display);
  xlib.close(display);
  return sent;
}

}  // namespace yule::testing
