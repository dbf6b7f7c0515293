// The window tests' main: before any test, a window with an OpenGL renderer
// on the display loads the graphics drivers, which then stay resident. SDL
// unloads them with its last OpenGL window, and the blocks they still held
// then count as leaks from an unknown module, which no suppression can
// name; resident, their blocks stay reachable, and what they do leak is
// named by its library (tests/lsan.supp), while our own leaks still fail.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "hosts/window/resident_libraries.h"

namespace yule::testing {
namespace {

class ResidentGraphicsDrivers : public ::testing::Environment {
 public:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      LoadOpenGl();
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }

 private:
  static void LoadOpenGl() {
    SDL_Window* window = SDL_CreateWindow(
        "drivers", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window == nullptr) return;
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    KeepLoadedLibrariesResident();
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
  }
};

}  // namespace
}  // namespace yule::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(
      new yule::testing::ResidentGraphicsDrivers);
  return RUN_ALL_TESTS();
}
