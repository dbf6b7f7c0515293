#ifndef YULE_HOSTS_WINDOW_WINDOW_SYSTEM_H_
#define YULE_HOSTS_WINDOW_WINDOW_SYSTEM_H_

#include <SDL.h>

namespace yule {

// Whether a window manager looks after the window. On a bare X server
// nobody answers a fullscreen request, so SDL would believe the window
// fullscreen while it keeps its size; the window then sizes itself. Other
// video systems always have one.
bool HasWindowManager(SDL_Window* window);

// The file descriptor on which the window system's events for this window
// arrive, so that a wait can sleep on it; -1 where there is none to share.
int WindowEventFd(SDL_Window* window);

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_WINDOW_SYSTEM_H_
