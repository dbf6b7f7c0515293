#ifndef YULE_HOSTS_WINDOW_SOFTWARE_GL_H_
#define YULE_HOSTS_WINDOW_SOFTWARE_GL_H_

#include <SDL.h>

#include <string>
#include <string_view>

namespace yule {

// True for the OpenGL renderer string of a software rasteriser (Mesa's
// llvmpipe, softpipe, swrast, and the like): there every pass runs on our CPU,
// and presenting a large window costs more than a refresh.
bool IsSoftwareGl(std::string_view gl_renderer);

// The GL_RENDERER string of the context that `renderer` draws with; empty
// when it draws without OpenGL.
std::string GlRendererOf(SDL_Renderer* renderer);

}  // namespace yule

#endif  // YULE_HOSTS_WINDOW_SOFTWARE_GL_H_
