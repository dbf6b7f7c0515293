/*
 * Opens the host's window on the real display and checks, through view_name(), which way of
 * drawing it chose. The fixture skips where DISPLAY is unset or empty and clears the render driver
 * hint after each test, so that a hint set in one cannot steer the next. One test expects the
 * choice that fits the display's own GL renderer, the other a driver asked for by hint.
 */
#include "hosts/window/window_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "hosts/window/sdl_window.h"
#include "hosts/window/software_gl.h"

namespace yule {
namespace {

// The GL renderer string of this display, from a window of its own.
std::string DisplayGlRenderer() {
  SDL_Window* probe = SDL_CreateWindow("probe", 0, 0, 64, 64,
                                       SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  if (probe == nullptr) return "";
  SDL_Renderer* renderer =
      SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED);
  const std::string name = GlRendererOf(renderer);
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(probe);
  return name;
}

class WindowViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) GTEST_SKIP() << "no DISPLAY";
  }
  void TearDown() override { SDL_ResetHint(SDL_HINT_RENDER_DRIVER); }
};

TEST_F(WindowViewTest, SoftwareOpenGlDrawsIntoTheWindowSurface) {
  SdlWindow window({});
  std::string error;
  ASSERT_TRUE(window.Open(&error)) << error;
  const std::string gl = DisplayGlRenderer();
  if (IsSoftwareGl(gl)) {
    // An empty name means no GL renderer was found, and then neither branch checks the view.
    EXPECT_EQ(window.view_name(), "window surface") << gl;
  } else if (!gl.empty()) {
    EXPECT_EQ(window.view_name().rfind("renderer (opengl", 0), 0u) << gl;
  }
}

TEST_F(WindowViewTest, ARendererAskedForByNameIsKept) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  SdlWindow window({});
  std::string error;
  ASSERT_TRUE(window.Open(&error)) << error;
  EXPECT_EQ(window.view_name(), "renderer (software)");
}

}  // namespace
}  // namespace yule
