/*
 * Finds out which OpenGL implementation draws for an SDL renderer and judges by its name whether
 * that is a CPU rasteriser.
 */
#include "hosts/window/software_gl.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace yule {

bool IsSoftwareGl(std::string_view gl_renderer) {
  std::string lower(gl_renderer);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    // std::tolower is undefined for negative values, which a plain char can hold.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  // Mesa's Gallium and classic rasterisers, Apple's and Windows' fallbacks.
  constexpr std::array<std::string_view, 5> kSoftware = {
      "llvmpipe", "softpipe", "swrast", "software", "gdi generic"};
  // A substring is enough, since drivers add versions and other details around the name: "GDI
  // Generic" is lowered to "gdi generic" and matches.
  return std::any_of(kSoftware.begin(), kSoftware.end(), [&](auto name) {
    return lower.find(name) != std::string::npos;
  });
}

std::string GlRendererOf(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  // The driver name must begin with "opengl", so "opengles2" passes too, while "metal" stops here.
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      info.name == nullptr || std::string_view(info.name).find("opengl") != 0) {
    return "";
  }
  // The renderer's context is current on this thread once it is made.
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  auto get_string =
      reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  // glGetString has nothing to answer for without a current context, so it is not called then.
  if (get_string == nullptr || SDL_GL_GetCurrentContext() == nullptr) {
    return "";
  }
  const unsigned char* name = get_string(kGlRenderer);
  return name == nullptr ? "" : reinterpret_cast<const char*>(name);
}

}  // namespace yule
